/*
 * Splits a Location into views of its own text and takes a file's state straight from the file
 * system. The path form of renameableFileAt turns streams away, then hands over to the folder
 * form.
 */
#include "core/rename/rename_paths.h"

#include <fcntl.h>
#include <sys/stat.h>

#include "core/files/path_style.h"

namespace tunevine {

std::string_view folderPartOf(std::string_view path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string_view::npos ? std::string_view() : path.substr(0, slash);
}

std::string_view namePartOf(std::string_view path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

std::size_t extensionDotOf(std::string_view name) {
  const std::size_t dot = name.rfind('.');
  // "a.b.mp3" gives 3, the last dot; a dot at 0 opens a hidden name, not an extension.
  return dot == 0 ? std::string_view::npos : dot;
}

bool isUrlLocation(std::string_view location) {
  return isStreamLocation(location);
}

std::optional<TFileIdentity> fileIdentityAt(const std::string& path) {
  struct stat info;
  if (::lstat(path.c_str(), &info) != 0) return std::nullopt;
  return TFileIdentity{info.st_dev, info.st_ino};
}

std::optional<TFileState> renameableFileAt(const std::string& path) {
  if (isUrlLocation(path)) return std::nullopt;
  return renameableFileAt(AT_FDCWD, path.c_str());
}

std::optional<TFileState> renameableFileAt(int folderFd, const char* name) {
  struct stat info;
  if (::fstatat(folderFd, name, &info, AT_SYMLINK_NOFOLLOW) != 0) return std::nullopt;
  if (S_ISLNK(info.st_mode)) {
    // A link counts only if following it ends at an ordinary file; a dangling link gives none. The
    // state returned is still the link's own, since the link is what gets renamed.
    struct stat target;
    if (::fstatat(folderFd, name, &target, 0) != 0 || !S_ISREG(target.st_mode)) return std::nullopt;
  } else if (!S_ISREG(info.st_mode)) {
    return std::nullopt;
  }
  return TFileState{{info.st_dev, info.st_ino}, info.st_size, info.st_mtim};
}

}  // namespace tunevine
