#pragma once

#include <set>
#include <string>
#include <string_view>
#include <utility>

#include "core/fileops/file_test.h"

namespace tunevine::testing {

// The files a re-test sees, without a disk: the names that exist and the pairs of names
// that reach one file.
struct TFakeDisk {
  std::set<std::string, std::less<>> files;
  std::set<std::pair<std::string, std::string>> sameFiles;

  TFileTest test() const {
    return {[this](std::string_view path) { return files.count(path) > 0; },
            [this](std::string_view a, std::string_view b) {
              if (!files.count(a) || !files.count(b)) return false;
              return a == b || sameFiles.count({std::string(a), std::string(b)}) > 0 ||
                     sameFiles.count({std::string(b), std::string(a)}) > 0;
            }};
  }
  // What a completed move or rename leaves.
  void move(const std::string& from, const std::string& to) {
    files.erase(from);
    files.insert(to);
  }
};

}  // namespace tunevine::testing
