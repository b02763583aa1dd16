/*
 * Brings raw tag values into display form: a year out of a date, genre names out of numbers,
 * several values as one text, Latin-1 as UTF-8. The functions keep no state, and input that fits
 * no pattern comes back as written or gives an empty result.
 */
#include "core/intake/tag_text.h"

#include <algorithm>

#include "core/intake/genre_names.h"

namespace tunevine {

namespace {

bool isDigit(char c) {
  return c >= '0' && c <= '9';
}

bool allDigits(std::string_view text) {
  return !text.empty() && std::all_of(text.begin(), text.end(), isDigit);
}

// The genre name for a number as written, or the text itself when it is beyond the table.
std::string genreForNumber(std::string_view digits, std::string_view asWritten) {
  // At most three digits keep number within 999, far from overflow. "013" is read as 13, but
  // "0013" comes back as written.
  if (digits.size() <= 3) {
    int number = 0;
    for (char c : digits) number = number * 10 + (c - '0');
    if (number < kGenreCount) return std::string(GenreNames[number]);
  }
  return std::string(asWritten);
}

}  // namespace

std::string yearOf(std::string_view date) {
  std::size_t at = 0;
  while (at < date.size()) {
    if (!isDigit(date[at])) {
      ++at;
      continue;
    }
    std::size_t end = at;
    while (end < date.size() && isDigit(date[end])) ++end;
    // A run of another length is skipped whole, so "19970922" gives no year.
    if (end - at == 4) return std::string(date.substr(at, 4));
    at = end;
  }
  return {};
}

std::vector<std::string> genreTexts(std::string_view value) {
  if (allDigits(value)) return {genreForNumber(value, value)};
  std::vector<std::string> genres;
  std::string_view rest = value;
  while (rest.size() > 2 && rest.front() == '(') {
    const auto close = rest.find(')');
    // Brackets that are empty or hold text end the loop: "(Live) Pop" stays one genre.
    if (close == std::string_view::npos || !allDigits(rest.substr(1, close - 1))) break;
    genres.push_back(genreForNumber(rest.substr(1, close - 1), rest.substr(0, close + 1)));
    rest.remove_prefix(close + 1);
  }
  if (!rest.empty()) genres.emplace_back(rest);
  return genres;
}

std::string joinedValues(const std::vector<std::string>& values) {
  std::string joined;
  std::vector<std::string_view> taken;
  for (const std::string& value : values) {
    // taken views the strings in values, not joined, whose buffer may move as it grows.
    if (value.empty() || std::find(taken.begin(), taken.end(), value) != taken.end()) continue;
    if (!taken.empty()) joined += "; ";
    joined += value;
    taken.push_back(value);
  }
  return joined;
}

std::string latin1ToUtf8(std::string_view text) {
  std::string utf8;
  utf8.reserve(text.size());
  for (char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x80) {
      utf8 += c;
    } else {
      // Two bytes are enough up to 0xFF: 0xE9 becomes 0xC3 0xA9.
      utf8 += static_cast<char>(0xC0 | (byte >> 6));
      utf8 += static_cast<char>(0x80 | (byte & 0x3F));
    }
  }
  return utf8;
}

}  // namespace tunevine
