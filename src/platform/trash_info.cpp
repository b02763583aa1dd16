/*
 * Percent-encodes a path byte by byte, so "a b" becomes "a%20b" and each byte of a multi-byte
 * UTF-8 character gets its own %XX.
 */
#include "platform/trash_info.h"

namespace tunevine {

namespace {

bool keptAsIs(unsigned char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
         c == '.' || c == '_' || c == '~' || c == '/';
}

}  // namespace

std::string trashInfoPathValue(std::string_view path) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string value;
  value.reserve(path.size());
  for (const char byte : path) {
    // As a signed char, a byte above 0x7F could give a negative index into kHex.
    const auto c = static_cast<unsigned char>(byte);
    if (keptAsIs(c)) {
      value += byte;
    } else {
      value += '%';
      value += kHex[c >> 4];
      value += kHex[c & 0xF];
    }
  }
  return value;
}

}  // namespace tunevine
