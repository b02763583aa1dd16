#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "core/app/run_state.h"
#include "core/document/document.h"
#include "core/document/track.h"

namespace tunevine {

// What a sort key orders by: the status, the file name or one of the nine columns.
enum class TSortColumn : std::uint8_t {
  status,
  fileName,
  length,
  artist,
  title,
  id,
  album,
  year,
  comment,
  genre,
  location,
};

// After the status, the columns are the fields in the fields' own order: a column's field is
// its value less one.
static_assert(static_cast<int>(TSortColumn::fileName) == static_cast<int>(TField::fileName) + 1 &&
              static_cast<int>(TSortColumn::location) == static_cast<int>(TField::location) + 1);

struct TSortColumnInfo {
  TSortColumn column;
  std::string_view name;     // the word tunevine-cli takes
  std::string_view caption;  // as the list's column header shows it
  bool numeric;              // values that are both numbers compare as numbers
};

// The fields' columns take the headings the list shows.
inline constexpr std::array<TSortColumnInfo, 11> kSortColumns = {{
    {TSortColumn::status, "status", "Status", false},
    {TSortColumn::fileName, "name", fieldCaption(TField::fileName), false},
    {TSortColumn::length, "length", fieldCaption(TField::length), true},
    {TSortColumn::artist, "artist", fieldCaption(TField::artist), false},
    {TSortColumn::title, "title", fieldCaption(TField::title), false},
    {TSortColumn::id, "id", fieldCaption(TField::id), true},
    {TSortColumn::album, "album", fieldCaption(TField::album), false},
    {TSortColumn::year, "year", fieldCaption(TField::year), true},
    {TSortColumn::comment, "comment", fieldCaption(TField::comment), false},
    {TSortColumn::genre, "genre", fieldCaption(TField::genre), false},
    {TSortColumn::location, "location", fieldCaption(TField::location), false},
}};

const TSortColumnInfo& sortColumnInfo(TSortColumn column);

// The column that orders by a field: the columns after the status are the fields, in the
// fields' own order.
constexpr TSortColumn sortColumnOf(TField field) {
  return static_cast<TSortColumn>(static_cast<int>(TSortColumn::fileName) +
                                  static_cast<int>(fieldIndex(field)));
}

// The field a column other than the status orders by.
constexpr TField fieldOfColumn(TSortColumn column) {
  return static_cast<TField>(static_cast<int>(column) - static_cast<int>(TSortColumn::fileName));
}

// The column named by its tunevine-cli word, in any letter case.
std::optional<TSortColumn> sortColumnFromName(std::string_view name);

struct TSortKey {
  TSortColumn column = TSortColumn::fileName;
  bool descending = false;
  friend bool operator==(const TSortKey&, const TSortKey&) = default;
};

// The order the keys give the rows, the first key deciding first: place i gets the row at
// result[i]. The sort is stable. Texts compare as compareIgnoringCase does (the locale's
// collation, ignoring case); in a numeric column two values that are both numbers (an
// optional sign, digits, optionally a point and more digits) compare by value, and numbers
// come before other texts. The status orders by its value. An empty text comes last in
// either direction; descending reverses the order of everything else.
std::vector<std::size_t> sortedRowOrder(std::span<const TTrack> rows,
                                        std::span<const TSortKey> keys);

struct TSortOutcome {
  bool moved = false;
  std::vector<TTrackIndex> newIndexOfOld;  // where each row went
};

// "Sort list...": puts the rows in the keys' order in one reorder (marks, status and focus
// travel with their rows) and makes the list unsaved when any row moved.
TSortOutcome sortList(TDocument& rows, TRunState& state, std::span<const TSortKey> keys);

}  // namespace tunevine
