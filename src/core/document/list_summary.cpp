/*
 * Counts the rows of a list by mark and status, adds up their lengths, and words the result for
 * display. summarizeRows makes one pass and relies on wholeSeconds to turn away lengths that are
 * not plain digits; summaryText then formats the totals.
 */
#include "core/document/list_summary.h"

#include <limits>

namespace tunevine {

namespace {

std::string grouped(std::uint64_t value) {
  std::string digits = std::to_string(value);
  // Works from the right, so that earlier insertions do not shift later ones: "1234567" becomes
  // "1234,567", then "1,234,567".
  for (std::size_t at = digits.size(); at > 3; at -= 3) digits.insert(at - 3, 1, ',');
  return digits;
}

std::string twoDigits(std::uint64_t value) {
  return (value < 10 ? "0" : "") + std::to_string(value);
}

}  // namespace

std::int64_t wholeSeconds(std::string_view length) {
  // Ten digits are more than a list could ever last, and cannot overflow the sum.
  if (length.empty() || length.size() > 10) return -1;
  std::int64_t seconds = 0;
  for (char c : length) {
    if (c < '0' || c > '9') return -1;
    seconds = seconds * 10 + (c - '0');
  }
  return seconds;
}

TListSummary summarizeRows(std::span<const TTrack> rows) {
  TListSummary summary;
  summary.rows = rows.size();
  for (const TTrack& row : rows) {
    summary.selected += row.selected() ? 1 : 0;
    summary.removed += row.removed() ? 1 : 0;
    summary.missing += (row.status() == rsDeleted || row.status() == rsNotFound) ? 1 : 0;
    // Both the -1 of an unreadable length and a plain zero add nothing.
    if (const std::int64_t seconds = wholeSeconds(row.field(TField::length)); seconds > 0) {
      summary.seconds += static_cast<std::uint64_t>(seconds);
    }
  }
  return summary;
}

std::string summaryText(const TListSummary& summary) {
  std::string text = grouped(summary.rows) + (summary.rows == 1 ? " row" : " rows");
  const auto add = [&](std::size_t count, const char* what) {
    if (count > 0) text += ", " + grouped(count) + " " + what;
  };
  add(summary.selected, "selected");
  add(summary.removed, "removed");
  add(summary.missing, "missing");
  if (summary.seconds > 0) {
    const std::uint64_t hours = summary.seconds / 3600;
    const std::uint64_t minutes = summary.seconds / 60 % 60;
    const std::uint64_t seconds = summary.seconds % 60;
    text += " - ";
    // Minutes are padded only after hours: 213 seconds give "3:33", and 3,813 give "1:03:33".
    text += hours > 0 ? grouped(hours) + ":" + twoDigits(minutes) : std::to_string(minutes);
    text += ":" + twoDigits(seconds);
  }
  return text;
}

}  // namespace tunevine
