/*
 * Words file failures and throws them as TSystemError; both throwFileError overloads share one
 * message layout, and the errno one first turns its number into the system's text.
 */
#include "core/app/system_error.h"

#include <cstring>

namespace tunevine {

std::string systemReason(int errorNumber) {
  char buffer[256];
  // GNU strerror_r may return a static text instead of filling the buffer.
  const char* text = strerror_r(errorNumber, buffer, sizeof buffer);
  // The text is copied because it may point into buffer, which is gone once this returns.
  return text ? std::string(text) : std::string("Unknown error");
}

std::string fileErrorText(std::string_view action, std::string_view path, std::string_view reason) {
  std::string message;
  message.append(action).append(" \"").append(path).append("\". ").append(reason);
  return message;
}

void throwFileError(std::string_view action, std::string_view path, int errorNumber) {
  throw TSystemError(fileErrorText(action, path, systemReason(errorNumber)));
}

void throwFileError(std::string_view action, std::string_view path, std::string_view reason) {
  throw TSystemError(fileErrorText(action, path, reason));
}

}  // namespace tunevine
