#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "core/document/track.h"

namespace tunevine {

// What the status bar says about the list: how many rows, how many of them are selected,
// marked removed, or missing their file by their status (no disk test), and the length of
// the rows whose Length is a whole number of seconds.
struct TListSummary {
  std::size_t rows = 0;
  std::size_t selected = 0;
  std::size_t removed = 0;
  std::size_t missing = 0;
  std::uint64_t seconds = 0;
  friend bool operator==(const TListSummary&, const TListSummary&) = default;
};

TListSummary summarizeRows(std::span<const TTrack> rows);

// The seconds of a Length text that is a whole number ("213"), or -1 for any other text
// (empty, "-1" for an unknown length, "3:33", "2.5").
std::int64_t wholeSeconds(std::string_view length);

// "1,204 rows, 12 selected, 3 missing - 81:23:10": the counts that are not zero after the
// rows, then the length (hours only when there are any) when it is not zero.
std::string summaryText(const TListSummary& summary);

}  // namespace tunevine
