#include "core/app/file_exists.h"

#include <sys/stat.h>

#include <string>

namespace tunevine {

bool fileExists(std::string_view path) {
  if (path.empty() || path.find('\0') != std::string_view::npos) return false;
  // Reused per thread: the existence tests of a long list run this in a tight loop.
  thread_local std::string terminated;
  terminated.assign(path);
  struct stat info;
  return ::stat(terminated.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

}  // namespace tunevine
