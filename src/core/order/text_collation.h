#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace tunevine {

// Orders two texts as the user's locale collates them, ignoring letter case: negative when a
// comes first, 0 when they are equal but for case, positive otherwise. Texts are bytes in
// the locale's character set (LC_CTYPE); a byte that does not decode there is kept as its
// own character, so no text is ever unordered. The empty text comes before every other.
//
// The program calls setlocale(LC_ALL, "") at start; in the "C" locale this is the order of
// the lower-cased characters.
int compareIgnoringCase(std::string_view a, std::string_view b);

// Folds letter case as compareIgnoringCase does, for work over many texts: it reads the
// locale's tables once, and most bytes of most texts take a table look-up instead of the
// multibyte decoder. Make one per batch; it follows the locale that was set when it was made.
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
  template <typename TSink>
  void fold(std::string_view text, TSink&& emit) const;

  // The folded character of each ASCII byte, or kNeedsDecoder when the locale's decoder
  // must look at it (a byte that does not stand for itself alone).
  static constexpr wchar_t kNeedsDecoder = -1;
  std::array<wchar_t, 128> ascii_{};
};

// True when the locale's collation (LC_COLLATE) is the order of the code points, as in the
// "C" and "POSIX" locales and C.UTF-8: then compareIgnoringCase is the byte order of the
// folded forms.
bool collationIsCodePointOrder();

// Each text's place in compareIgnoringCase's order, for sorting many texts at once: ranks[i] <
// ranks[j] exactly when compareIgnoringCase(texts[i], texts[j]) < 0, and equal ranks for
// texts equal but for case. Ranks run from 0 without gaps (the empty text, if any, has 0).
std::vector<std::uint32_t> collationRanks(std::span<const std::string_view> texts);

}  // namespace tunevine
