#include "core/fileops/duplicates.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/track_edits.h"

namespace tunevine {
namespace {

TDocument rowsAt(const std::vector<std::string>& locations) {
  TDocument rows;
  for (const std::string& location : locations) {
    rows.append(TTrack(TFieldTexts{{"x", "", "", "", "", "", "", "", "", location}}, rsUntouched));
  }
  return rows;
}

TEST(Duplicates, EveryRepeatAfterTheFirstInOrderByExactBytes) {
  const TDocument rows =
      rowsAt({"/m/a.mp3", "/m/b.mp3", "/m/a.mp3", "/m/A.mp3", "/m/b.mp3", "/m/a.mp3", ""});
  EXPECT_EQ(duplicateRows(rows.tracks()), (std::vector<std::size_t>{2, 4, 5}));
  EXPECT_TRUE(duplicateRows(rowsAt({}).tracks()).empty());
}

TEST(Duplicates, SelectingThemReplacesTheSelection) {
  TDocument rows = rowsAt({"/m/a.mp3", "/m/a.mp3", "/m/c.mp3", "/m/c.mp3"});
  testing::changeTrack(rows, 0, [](TTrack& row) { row.setSelected(true); });
  testing::changeTrack(rows, 2, [](TTrack& row) { row.setChecked(true); });
  selectDuplicates(rows);
  std::vector<bool> selected;
  for (const TTrack& row : rows.tracks()) selected.push_back(row.selected());
  EXPECT_EQ(selected, (std::vector<bool>{false, true, false, true}));
  EXPECT_TRUE(rows.track(2).checked());
}

}  // namespace
}  // namespace tunevine
