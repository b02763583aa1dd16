/*
 * Checks that duplicate rows are found by comparing location bytes exactly, and that selecting
 * them overwrites the earlier selection while leaving other marks alone.
 */
#include "core/fileops/duplicates.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tunevine {
namespace {

TPlaylistRows rowsAt(const std::vector<std::string>& locations) {
  TPlaylistRows rows;
  for (const std::string& location : locations) {
    // The location is the ninth text; the shared caption "x" cannot tell rows apart.
    rows.Append(TPlaylistRow("x", {"", "", "", "", "", "", "", "", location}, rsUntouched));
  }
  return rows;
}

TEST(Duplicates, EveryRepeatAfterTheFirstInOrderByExactBytes) {
  const TPlaylistRows rows =
      rowsAt({"/m/a.mp3", "/m/b.mp3", "/m/a.mp3", "/m/A.mp3", "/m/b.mp3", "/m/a.mp3", ""});
  // Rows 2 and 5 repeat row 0, and row 4 repeats row 1; "/m/A.mp3" differs in case.
  EXPECT_EQ(duplicateRows(rows.All()), (std::vector<std::size_t>{2, 4, 5}));
  EXPECT_TRUE(duplicateRows(rowsAt({}).All()).empty());
}

TEST(Duplicates, SelectingThemReplacesTheSelection) {
  TPlaylistRows rows = rowsAt({"/m/a.mp3", "/m/a.mp3", "/m/c.mp3", "/m/c.mp3"});
  rows.EditRow(0, [](TPlaylistRow& row) { row.Selected = true; });
  rows.EditRow(2, [](TPlaylistRow& row) { row.Checked = true; });
  selectDuplicates(rows);
  std::vector<bool> selected;
  for (const TPlaylistRow& row : rows.All()) selected.push_back(row.Selected);
  // Row 0 was selected beforehand but is a first occurrence, so it ends up clear.
  EXPECT_EQ(selected, (std::vector<bool>{false, true, false, true}));
  EXPECT_TRUE(rows.Row(2).Checked);
}

}  // namespace
}  // namespace tunevine
