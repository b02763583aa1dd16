/*
 * Merges the tags of one file into a single set of column texts, and takes a marked ID3v1 block
 * apart into the fields such a merge needs. Tags are added strongest first; columns then searches
 * them from the front for each column on its own, so the title may come from one tag and the album
 * from the next. kinds_ and fields_ grow together, one entry per tag.
 */
#include "core/intake/tag_stack.h"

#include <cstring>
#include <string_view>

#include "core/intake/genre_names.h"
#include "core/intake/tag_text.h"

namespace tunevine {

namespace {

// Dates without a year are skipped: "unknown" followed by "1997-09-22" gives 1997.
std::string firstYear(const std::vector<std::string>& dates) {
  for (const std::string& date : dates) {
    if (std::string year = yearOf(date); !year.empty()) return year;
  }
  return {};
}

// An ID3v1 text: its range up to the first zero, white space trimmed at both ends.
std::string blockText(const unsigned char* at, std::size_t width) {
  const auto* begin = reinterpret_cast<const char*>(at);
  std::string_view text(begin, strnlen(begin, width));
  constexpr std::string_view kWhite = " \t\n\v\f\r";
  const auto first = text.find_first_not_of(kWhite);
  if (first == std::string_view::npos) return {};
  return latin1ToUtf8(text.substr(first, text.find_last_not_of(kWhite) - first + 1));
}

void addIfAny(std::vector<std::string>& values, std::string text) {
  if (!text.empty()) values.push_back(std::move(text));
}

}  // namespace

void TTagStack::add(std::string kind, TTagFields fields) {
  kinds_.push_back(std::move(kind));
  fields_.push_back(std::move(fields));
}

TAudioTags TTagStack::columns(std::int64_t lengthMilliseconds) const {
  TAudioTags columns;
  // Whole seconds, cut off rather than rounded: 215900 gives "215", and 999 gives "0".
  if (lengthMilliseconds > 0) columns.Length = std::to_string(lengthMilliseconds / 1000);
  for (const std::string& kind : kinds_) {
    if (!columns.Id.empty()) columns.Id += '+';
    columns.Id += kind;
  }
  auto first = [this](std::vector<std::string> TTagFields::*field) {
    for (const TTagFields& fields : fields_) {
      // A tag whose values are all empty counts as not having the column, and the next tag is
      // tried.
      if (std::string joined = joinedValues(fields.*field); !joined.empty()) return joined;
    }
    return std::string();
  };
  columns.Artist = first(&TTagFields::artist);
  columns.Title = first(&TTagFields::title);
  columns.Album = first(&TTagFields::album);
  columns.Comment = first(&TTagFields::comment);
  columns.Genre = first(&TTagFields::genre);
  columns.Track = first(&TTagFields::track);
  for (const TTagFields& fields : fields_) {
    columns.Year = firstYear(fields.date);
    if (!columns.Year.empty()) break;
  }
  return columns;
}

bool id3v1Fields(const unsigned char* block, TTagFields& fields) {
  // The block must have 128 readable bytes. Without the mark, fields stays as the caller passed
  // it.
  if (std::memcmp(block, "TAG", 3) != 0) return false;
  addIfAny(fields.title, blockText(block + 3, 30));
  addIfAny(fields.artist, blockText(block + 33, 30));
  addIfAny(fields.album, blockText(block + 63, 30));
  // The year as a number, as taggers read it: "0000" or no digits is no year.
  int year = 0;
  for (int i = 93; i < 97 && block[i] >= '0' && block[i] <= '9'; ++i)
    year = year * 10 + (block[i] - '0');
  // Reading stopped at the first byte that is no digit, so "199x" is stored as "199", in which
  // yearOf finds no year.
  if (year > 0) fields.date.push_back(std::to_string(year));
  addIfAny(fields.comment, blockText(block + 97, 30));
  if (block[127] < kGenreCount) fields.genre.emplace_back(GenreNames[block[127]]);
  // ID3v1.1: a zero at the comment's last-but-one byte makes its last byte the track.
  if (block[125] == 0 && block[126] != 0) fields.track.push_back(std::to_string(block[126]));
  return true;
}

}  // namespace tunevine
