#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

namespace tunevine {

// A failure of the file system that ends the command which met it. The message names
// the path and the system's reason, ready to be shown to the user as it is.
class TSystemError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The system's description of an errno value.
std::string systemReason(int errorNumber);

// E.g. Cannot open file "/music/a.mp3". Permission denied
std::string fileErrorText(std::string_view action, std::string_view path, std::string_view reason);

[[noreturn]] void throwFileError(std::string_view action, std::string_view path, int errorNumber);
// The same with a reason of our own, where no errno value says it.
[[noreturn]] void throwFileError(std::string_view action, std::string_view path,
                                 std::string_view reason);

}  // namespace tunevine
