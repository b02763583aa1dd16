/*
 * Turns the raw bytes of ID3v2 text into UTF-8 strings. Both public functions cut the bytes with
 * valueEnd, convert each piece with decoded and step over the NUL by terminatorSize. The byte
 * order is passed along by reference, so pieces must be decoded from front to back: a mark in one
 * piece also governs later pieces that have none.
 */
#include "core/intake/id3v2_text.h"

#include <cstdint>

#include "core/intake/tag_text.h"

namespace tunevine {

namespace {

bool isWide(unsigned char encoding) {
  return encoding == 1 || encoding == 2;
}

void appendUtf8(std::string& out, std::uint32_t code) {
  if (code < 0x80) {
    out += static_cast<char>(code);
  } else if (code < 0x800) {
    out += static_cast<char>(0xC0 | (code >> 6));
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else if (code < 0x10000) {
    out += static_cast<char>(0xE0 | (code >> 12));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (code >> 18));
    out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  }
}

// One UTF-16 value; a byte order mark at its front decides the order from there on (a value
// without one keeps the order of the one before, big-endian at first).
std::string utf16ToUtf8(std::span<const unsigned char> bytes, bool& bigEndian) {
  std::size_t at = 0;
  if (bytes.size() >= 2 && bytes[0] == 0xFF && bytes[1] == 0xFE) {
    bigEndian = false;
    at = 2;
  } else if (bytes.size() >= 2 && bytes[0] == 0xFE && bytes[1] == 0xFF) {
    bigEndian = true;
    at = 2;
  }
  auto unit = [&](std::size_t i) -> std::uint32_t {
    return bigEndian ? (bytes[i] << 8) | bytes[i + 1] : (bytes[i + 1] << 8) | bytes[i];
  };
  std::string out;
  // Stops before a lone last byte, so an odd length drops that byte instead of reading past the
  // end.
  for (; at + 1 < bytes.size(); at += 2) {
    std::uint32_t code = unit(at);
    // A high surrogate needs the two bytes after it as well; one at the very end falls to the
    // branch below. D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
    if (code >= 0xD800 && code < 0xDC00 && at + 3 < bytes.size()) {
      const std::uint32_t low = unit(at + 2);
      if (low >= 0xDC00 && low < 0xE000) {
        code = 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00);
        at += 2;
      } else {
        // Only the unpaired half is replaced: at stays put, so the unit after it is decoded on its
        // own next.
        code = 0xFFFD;
      }
    } else if (code >= 0xD800 && code < 0xE000) {
      code = 0xFFFD;
    }
    appendUtf8(out, code);
  }
  return out;
}

std::string decoded(unsigned char encoding, std::span<const unsigned char> bytes, bool& bigEndian) {
  const std::string_view raw(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  if (isWide(encoding)) return utf16ToUtf8(bytes, bigEndian);
  if (encoding == 3) return std::string(raw);
  return latin1ToUtf8(raw);
}

// Where the value starting at from ends: at the encoding's NUL (one byte, or two on an even
// step for UTF-16), or at the end.
std::size_t valueEnd(unsigned char encoding, std::span<const unsigned char> bytes,
                     std::size_t from) {
  if (!isWide(encoding)) {
    std::size_t at = from;
    while (at < bytes.size() && bytes[at] != 0) ++at;
    return at;
  }
  // Steps by whole units, since two zero bytes may belong to different characters: 41 00 00 42 is
  // two little-endian units and holds no terminator.
  std::size_t at = from;
  while (at + 1 < bytes.size() && (bytes[at] != 0 || bytes[at + 1] != 0)) at += 2;
  return at + 1 < bytes.size() ? at : bytes.size();
}

std::size_t terminatorSize(unsigned char encoding) {
  return isWide(encoding) ? 2 : 1;
}

}  // namespace

std::vector<std::string> id3v2TextValues(unsigned char encoding,
                                         std::span<const unsigned char> bytes) {
  std::vector<std::string> values;
  // Encoding 1 starts little-endian until a mark says otherwise. The flag lives outside the loop
  // so that a mark in the first value holds for the following ones.
  bool bigEndian = encoding == 2;
  std::size_t at = 0;
  while (at < bytes.size()) {
    const std::size_t end = valueEnd(encoding, bytes, at);
    if (std::string value = decoded(encoding, bytes.subspan(at, end - at), bigEndian);
        !value.empty()) {
      values.push_back(std::move(value));
    }
    // May land past the end when the last value has no terminator, which simply ends the loop.
    at = end + terminatorSize(encoding);
  }
  return values;
}

std::vector<std::string> id3v2PlainComment(std::span<const unsigned char> body) {
  // One encoding byte and three language bytes come before the description.
  if (body.size() < 4) return {};
  const unsigned char encoding = body[0];
  const std::span<const unsigned char> rest = body.subspan(4);
  const std::size_t descriptionEnd = valueEnd(encoding, rest, 0);
  bool bigEndian = encoding == 2;
  // A description holding only a byte order mark decodes to nothing and counts as empty, but its
  // mark still sets the order for the text.
  if (!decoded(encoding, rest.first(descriptionEnd), bigEndian).empty()) return {};
  // Without a terminator the description runs to the end and the sum would exceed rest, which
  // subspan does not allow.
  const std::size_t textAt = std::min(rest.size(), descriptionEnd + terminatorSize(encoding));
  // The text is one value: a NUL in it ends it.
  const std::span<const unsigned char> text = rest.subspan(textAt);
  const std::size_t textEnd = valueEnd(encoding, text, 0);
  std::string value = decoded(encoding, text.first(textEnd), bigEndian);
  if (value.empty()) return {};
  return {std::move(value)};
}

}  // namespace tunevine
