#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace tunevine {

// UTF-8 as first designed (up to six bytes), so that every non-negative wchar_t has a form
// and byte order stays code point order. Writes the form at out; returns its length.
inline std::size_t putUtf8(wchar_t character, char* out) {
  auto code = static_cast<std::uint32_t>(character);
  if (code < 0x80) {
    out[0] = static_cast<char>(code);
    return 1;
  }
  char reversed[6];
  int count = 0;
  std::uint32_t firstMark = 0x80;   // one more leading 1 for each continuation byte
  std::uint32_t firstLimit = 0x40;  // what fits beside the marker in the first byte
  while (code >= firstLimit) {
    reversed[count++] = static_cast<char>(0x80 | (code & 0x3F));
    code >>= 6;
    firstMark = (firstMark >> 1) | 0x80;
    firstLimit >>= 1;
  }
  std::size_t length = 0;
  out[length++] = static_cast<char>(firstMark | code);
  while (count > 0) out[length++] = reversed[--count];
  return length;
}

// Folds letter case as compareIgnoringCase (core/order/text_collation.h) does, for work over many
// texts: it reads the locale's tables once, and most bytes of most texts take a table look-up
// instead of the multibyte decoder. Make one per batch; it follows the locale that was set when it
// was made.
//
// The folded form of a text is the UTF-8 form of its lower-cased code points (an undecodable
// byte as its stand-in code point). Two texts compare equal ignoring case exactly when their
// folded forms are equal, and byte order of folded forms is code point order.
class TCaseFolder {
 public:
  TCaseFolder();
  void appendFolded(std::string_view text, std::string& out) const;
  std::string folded(std::string_view text) const;
  std::wstring foldedWide(std::string_view text) const;
  // The folded character of a byte that stands for itself alone in the locale's character
  // set wherever it appears (an ASCII byte, in most sets), or -1 where the decoder must look.
  wchar_t foldedAlone(unsigned char byte) const {
    return byte < 0x80 ? ascii_[byte] : kNeedsDecoder;
  }

 private:
  // The folded character of each ASCII byte, or kNeedsDecoder when the locale's decoder
  // must look at it (a byte that does not stand for itself alone).
  static constexpr wchar_t kNeedsDecoder = -1;
  std::array<wchar_t, 128> ascii_{};
};

// As TCaseFolder::foldedWide, every byte through the decoder: for a text or two.
std::wstring foldedWideDirect(std::string_view text);

// compareIgnoringCase (core/order/text_collation.h) on texts folded already.
int compareFoldedWide(const std::wstring& a, const std::wstring& b);

}  // namespace tunevine
