#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace tunevine {

// The 4-digit year of a date as taggers write it ("1997", "1997-09-22",
// "2015-06-01T07:00:00Z"): the first run of exactly four digits; empty without one.
std::string yearOf(std::string_view date);

// The genres one genre value stands for: a number ("13") or numbers in brackets
// ("(13)", "(13)(17)", "(13)Pop") become their names from GenreNames, other text stays as
// it is. A number beyond the table stays as written.
std::vector<std::string> genreTexts(std::string_view value);

// Values joined with "; ", empty ones and repeats left out.
std::string joinedValues(const std::vector<std::string>& values);

// ISO-8859-1 bytes as UTF-8.
std::string latin1ToUtf8(std::string_view text);

}  // namespace tunevine
