/*
 * Finds the rows whose location repeats an earlier one and makes them the selection. The row
 * numbers come out in ascending order, which lets the marking step match them with a single moving
 * index.
 */
#include "core/fileops/duplicates.h"

#include <string_view>
#include <unordered_set>

namespace tunevine {

std::vector<std::size_t> duplicateRows(std::span<const TTrack> rows) {
  // The set holds views, not copies, so the rows must outlive it unchanged.
  std::unordered_set<std::string_view> seen;
  seen.reserve(rows.size());
  std::vector<std::size_t> repeated;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    if (!seen.insert(rows[i].location()).second) repeated.push_back(i);
  }
  return repeated;
}

void selectDuplicates(TDocument& rows) {
  const std::vector<std::size_t> repeated = duplicateRows(rows.tracks());
  std::size_t next = 0;
  rows.apply(marksEdit(rows, TMark::selected, [&](std::size_t index, const TTrack&) {
    const bool isRepeat = next < repeated.size() && repeated[next] == index;
    if (isRepeat) ++next;
    return isRepeat ? TMarks(TMark::selected) : TMarks();
  }));
}

}  // namespace tunevine
