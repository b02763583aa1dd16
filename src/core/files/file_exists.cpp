#include "core/files/file_exists.h"

#include <sys/stat.h>

#include <string>

namespace tunevine {

namespace {

bool statIs(std::string_view path, mode_t kind) {
  if (path.empty() || path.find('\0') != std::string_view::npos) return false;
  // Reused per thread: the existence tests of a long list run this in a tight loop.
  thread_local std::string terminated;
  terminated.assign(path);
  struct stat info;
  return ::stat(terminated.c_str(), &info) == 0 && (info.st_mode & S_IFMT) == kind;
}

}  // namespace

bool fileExists(std::string_view path) {
  return statIs(path, S_IFREG);
}

bool folderExists(std::string_view path) {
  return statIs(path, S_IFDIR);
}

std::vector<bool> filesExist(std::span<const std::string> paths) {
  return filesExist(paths.size(), [paths](std::size_t i) { return std::string_view(paths[i]); });
}

std::vector<bool> filesExist(std::span<const std::string_view> paths) {
  return filesExist(paths.size(), [paths](std::size_t i) { return paths[i]; });
}

}  // namespace tunevine
