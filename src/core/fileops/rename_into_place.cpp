#include "core/fileops/rename_into_place.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace tunevine {

int renameWithoutReplacing(const char* from, const char* to) {
  if (::renameat2(AT_FDCWD, from, AT_FDCWD, to, RENAME_NOREPLACE) == 0) return 0;
  if (errno != EINVAL && errno != ENOSYS) return errno;
  // Some file systems (network ones, older FUSE ones) do not know the flag.
  if (::link(from, to) == 0) {
    if (::unlink(from) == 0) return 0;
    const int failure = errno;
    ::unlink(to);
    return failure;
  }
  if (errno != EPERM && errno != ENOTSUP && errno != EMLINK) return errno;
  // No hard links either (FAT): look, then rename. A file that appears in between would be
  // replaced; no better is possible there.
  struct stat info;
  if (::lstat(to, &info) == 0) return EEXIST;
  return renameReplacing(from, to);
}

int renameReplacing(const char* from, const char* to) {
  return ::rename(from, to) == 0 ? 0 : errno;
}

}  // namespace tunevine
