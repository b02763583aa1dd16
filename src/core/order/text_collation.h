#pragma once

#include <cstdint>
#include <span>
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

// True when the locale's collation (LC_COLLATE) is the order of the code points, as in the
// "C" and "POSIX" locales and C.UTF-8: then compareIgnoringCase is the byte order of the
// folded forms.
bool collationIsCodePointOrder();

// Each text's place in compareIgnoringCase's order, for sorting many texts at once: ranks[i] <
// ranks[j] exactly when compareIgnoringCase(texts[i], texts[j]) < 0, and equal ranks for
// texts equal but for case. Ranks run from 0 without gaps (the empty text, if any, has 0).
std::vector<std::uint32_t> collationRanks(std::span<const std::string_view> texts);

}  // namespace tunevine
