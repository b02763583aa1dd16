#pragma once

#include <string>
#include <string_view>

namespace tunevine {

// The Path value of a freedesktop.org .trashinfo file: the path's bytes, each one other
// than a letter, a digit, "-", ".", "_", "~" or "/" written as %XX, which is how file
// managers read it back.
std::string trashInfoPathValue(std::string_view path);

}  // namespace tunevine
