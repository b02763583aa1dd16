/*
 * Supplies the file test that asks the real disk, built on first use and shared afterwards.
 */
#include "core/fileops/file_test.h"

#include <sys/stat.h>

#include <string>

#include "core/files/file_exists.h"
#include "core/files/same_file.h"

namespace tunevine {

namespace {

bool statOf(std::string_view path, struct stat& info) {
  // A NUL byte would end the C string early, and stat would then answer for a different path.
  if (path.empty() || path.find('\0') != std::string_view::npos) return false;
  return ::stat(std::string(path).c_str(), &info) == 0;
}

bool sameFileOnDisk(std::string_view a, std::string_view b) {
  struct stat first;
  struct stat second;
  return statOf(a, first) && statOf(b, second) && sameFile(first, second);
}

}  // namespace

const TFileTest& diskFileTest() {
  static const TFileTest test{fileExists, sameFileOnDisk};
  return test;
}

}  // namespace tunevine
