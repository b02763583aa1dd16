#pragma once

#include <sys/stat.h>

namespace tunevine {

// Two stat results describe the same file (one inode on one device), whatever names led
// to them.
inline bool sameFile(const struct stat& a, const struct stat& b) {
  return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

}  // namespace tunevine
