#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "core/playlist/byte_source.h"

namespace tunevine {

// The 8-bit encodings a list's info text may be read in ("Reopen with encoding..."); utf8
// takes the bytes as they stand.
enum class TTextEncoding {
  utf8,
  windows1250,
  windows1251,
  windows1252,
  iso8859_1,
  iso8859_2,
  iso8859_5,
  iso8859_7,
  iso8859_9,
  iso8859_15,
  koi8r,
};

// Every encoding with its caption ("Windows-1252"), in the order a menu offers them.
std::span<const TTextEncoding> textEncodings();
std::string_view encodingCaption(TTextEncoding encoding);
// The encoding a caption or a CLI word names, letter case ignored ("windows-1251", "koi8-r").
std::optional<TTextEncoding> encodingOfName(std::string_view name);

bool isValidUtf8(std::string_view text);

// The text in UTF-8. Every byte is taken: one the encoding leaves undefined (0x81 in
// Windows-1252) becomes the control character of that number, so that toEightBit gives the
// same bytes back.
std::string fromEightBit(std::string_view bytes, TTextEncoding encoding);

// The UTF-8 text in the encoding, or nothing when a character has no byte there (nor is the
// control character fromEightBit made of an undefined byte).
std::optional<std::string> toEightBit(std::string_view utf8, TTextEncoding encoding);

// The UTF-8 form of a UTF-16 source read after its byte-order mark. A lone surrogate becomes
// U+FFFD; an odd last byte is dropped.
class TUtf16Source : public IByteSource {
 public:
  TUtf16Source(IByteSource& source, bool bigEndian) : source_(source), bigEndian_(bigEndian) {}
  std::ptrdiff_t read(char* buffer, std::size_t size) override;

 private:
  bool refill();

  IByteSource& source_;
  bool bigEndian_;
  std::string raw_;      // bytes read, not yet a whole unit or pair
  std::string decoded_;  // UTF-8 not yet handed out
  std::size_t given_ = 0;
  bool ended_ = false;
};

}  // namespace tunevine
