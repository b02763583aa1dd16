/*
 * Finds the rows that repeat an earlier Location and turns them into the selection. The search
 * finishes before any row is edited, and its ascending result lets the edit pass match it in one
 * walk.
 */
#include "core/fileops/duplicates.h"

#include <string_view>
#include <unordered_set>

namespace tunevine {

std::vector<std::size_t> duplicateRows(std::span<const TPlaylistRow> rows) {
  // Holds views, not copies, so the rows must stay unchanged while the set is in use.
  std::unordered_set<std::string_view> seen;
  seen.reserve(rows.size());
  std::vector<std::size_t> repeated;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    // insert reports false when the text is already there: Locations a, b, a, a give rows 2 and 3.
    if (!seen.insert(rows[i].Location()).second) repeated.push_back(i);
  }
  return repeated;
}

void selectDuplicates(TPlaylistRows& rows) {
  const std::vector<std::size_t> repeated = duplicateRows(rows.All());
  std::size_t next = 0;
  std::size_t index = 0;
  rows.EditAll([&](TPlaylistRow& row) {
    // Both lists ascend, so comparing with the next repeated index is enough. This relies on
    // EditAll visiting the rows in order.
    const bool isRepeat = next < repeated.size() && repeated[next] == index;
    if (isRepeat) ++next;
    row.Selected = isRepeat;
    ++index;
  });
}

}  // namespace tunevine
