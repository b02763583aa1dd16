#pragma once

#include <functional>
#include <string_view>

namespace tunevine {

// What the rows' re-test after a file operation asks of the disk; tests give their own.
struct TFileTest {
  // The file-exists test: an ordinary file of that full name.
  std::function<bool(std::string_view path)> exists;
  // Both names reach one file (the same name, a hard link, a folder reached by a link).
  std::function<bool(std::string_view a, std::string_view b)> sameFile;
};

const TFileTest& diskFileTest();

}  // namespace tunevine
