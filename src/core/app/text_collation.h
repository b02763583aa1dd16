#pragma once

#include <string_view>

namespace tunevine {

// Orders two texts as the user's locale collates them, ignoring letter case: negative when a
// comes first, 0 when they are equal but for case, positive otherwise. Texts are bytes in
// the locale's character set (LC_CTYPE); a byte that does not decode there is kept as its
// own character, so no text is ever unordered. The empty text comes before every other.
//
// The program calls setlocale(LC_ALL, "") at start; in the "C" locale this is the order of
// the lower-cased characters.
int compareIgnoringCase(std::string_view a, std::string_view b);

}  // namespace tunevine
