/*
 * Checks the row container, what it announces to its observer, and the run state's record of
 * whether the list is saved. Inserting, removing and resetting are announced by a call before and
 * one after, a change of existing rows by one call; the recorder turns these into texts whose
 * order can be compared. Other tests follow the focus, which must stay with its row while indexes
 * shift. The run state is driven through its transitions, each starting from the opposite value
 * where that matters.
 */
#include "core/app/playlist_rows.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/app/run_state.h"

namespace tunevine {
namespace {

// The name serves as caption and location alike, which is enough to tell rows apart.
TPlaylistRow rowNamed(const std::string& name) {
  TPlaylistRow::TSubItems items{};
  items[kLocationSubItem] = name;
  return TPlaylistRow(name, items, rsUntouched);
}

// Records what the rows announce, as a view over them would see it.
struct RecordingObserver : IRowsObserver {
  std::vector<std::string> events;
  void rowsAboutToBeInserted(std::size_t f, std::size_t l) override { add("insert", f, l); }
  void rowsInserted() override { events.push_back("inserted"); }
  void rowsAboutToBeRemoved(std::size_t f, std::size_t l) override { add("remove", f, l); }
  void rowsRemoved() override { events.push_back("removed"); }
  void rowsAboutToBeReset() override { events.push_back("reset"); }
  void rowsReset() override { events.push_back("was reset"); }
  void rowsChanged(std::size_t f, std::size_t l) override { add("changed", f, l); }
  // Both ends of the range are included: three rows added after the first are written as "insert
  // 1-3".
  void add(const char* what, std::size_t f, std::size_t l) {
    events.push_back(std::string(what) + " " + std::to_string(f) + "-" + std::to_string(l));
  }
};

// Copies each caption into a string of its own, so the result stays valid when the rows change.
std::vector<std::string> captions(const TPlaylistRows& rows) {
  std::vector<std::string> names;
  for (const TPlaylistRow& row : rows.All()) names.emplace_back(row.Caption());
  return names;
}

TEST(PlaylistRows, ChangesAreAnnouncedAroundThemselves) {
  TPlaylistRows rows;
  RecordingObserver observer;
  rows.SetObserver(&observer);
  rows.Append(rowNamed("a"));
  // Three rows added together make one pair of announcements, not three.
  rows.AppendMany({rowNamed("b"), rowNamed("c"), rowNamed("d")});
  rows.Delete(1);
  rows.EditRow(0, [](TPlaylistRow& row) { row.Checked = true; });
  rows.SelectAll();
  rows.Clear();
  rows.Append(rowNamed("e"));
  rows.SetFocusedIndex(0);
  const std::vector<TPlaylistRow> taken = rows.TakeAll();
  EXPECT_TRUE(rows.TakeAll().empty());  // nothing left, and nothing to announce
  // After Delete(1) three rows are left, so SelectAll reports 0-2. Clear and the first TakeAll
  // each give a reset pair, and setting the focus gives no event.
  const std::vector<std::string> expected = {
      "insert 0-0",  "inserted", "insert 1-3", "inserted",   "remove 1-1", "removed", "changed 0-0",
      "changed 0-2", "reset",    "was reset",  "insert 0-0", "inserted",   "reset",   "was reset"};
  EXPECT_EQ(observer.events, expected);
  EXPECT_EQ(rows.Count(), 0u);
  EXPECT_EQ(rows.FocusedIndex(), std::nullopt);
  ASSERT_EQ(taken.size(), 1u);
  EXPECT_EQ(taken[0].Caption(), "e");
}

// Deleting row 1 moves the focus from 3 to 2, where d now lies. Deleting the focused row itself
// leaves no focus; it does not pass to a neighbour. An index past the end throws.
TEST(PlaylistRows, DeleteKeepsOrderAndMovesTheFocus) {
  TPlaylistRows rows;
  rows.AppendMany({rowNamed("a"), rowNamed("b"), rowNamed("c"), rowNamed("d")});
  rows.SetFocusedIndex(3);
  rows.Delete(1);
  EXPECT_EQ(captions(rows), (std::vector<std::string>{"a", "c", "d"}));
  EXPECT_EQ(rows.FocusedIndex(), 2u);
  EXPECT_EQ(rows.FocusedRow()->Caption(), "d");
  rows.Delete(2);
  EXPECT_EQ(rows.FocusedIndex(), std::nullopt);
  EXPECT_EQ(rows.FocusedRow(), nullptr);
  EXPECT_THROW(rows.Delete(5), std::out_of_range);
}

TEST(PlaylistRows, DeleteIfRemovesInOnePassKeepingOrder) {
  TPlaylistRows rows;
  for (const char* name : {"keep1", "drop1", "drop2", "keep2", "drop3", "keep3"}) {
    rows.Append(rowNamed(name));
  }
  // The focus is on keep2 with two dropped rows ahead of it, so it has to move from index 3 to 1
  // to stay on that row.
  rows.SetFocusedIndex(3);
  const std::size_t gone =
      rows.DeleteIf([](const TPlaylistRow& row) { return row.Caption().starts_with("drop"); });
  EXPECT_EQ(gone, 3u);
  EXPECT_EQ(captions(rows), (std::vector<std::string>{"keep1", "keep2", "keep3"}));
  EXPECT_EQ(rows.FocusedRow()->Caption(), "keep2");
}

TEST(PlaylistRows, SelectedCountAndSelectAll) {
  TPlaylistRows rows;
  EXPECT_EQ(rows.SelectedCount(), 0u);
  rows.SelectAll();  // an empty list: nothing happens
  rows.AppendMany({rowNamed("a"), rowNamed("b"), rowNamed("c")});
  // One row is already selected when SelectAll runs, and it must remain so: the count goes from 1
  // to 3.
  rows.EditRow(1, [](TPlaylistRow& row) { row.Selected = true; });
  EXPECT_EQ(rows.SelectedCount(), 1u);
  rows.SelectAll();
  EXPECT_EQ(rows.SelectedCount(), 3u);
}

// A new state counts as not saved until the first activation. The clicks in between set ListSaved
// back to false, so that each later true is the work of the call just before it. Opening and
// writing also take over the file name, and emptying the list clears it.
TEST(RunState, ListSavedFollowsItsTransitions) {
  TRunState state;
  EXPECT_FALSE(state.ListSaved);
  EXPECT_EQ(state.ListFileName, "");
  EXPECT_EQ(state.MouseDownX, 0);
  state.firstActivation();
  EXPECT_TRUE(state.ListSaved);
  state.listClicked();
  EXPECT_FALSE(state.ListSaved);
  state.listOpened("/lists/a.m3u");
  EXPECT_TRUE(state.ListSaved);
  EXPECT_EQ(state.ListFileName, "/lists/a.m3u");
  state.listClicked();
  state.listWritten("/lists/b.m3u");
  EXPECT_TRUE(state.ListSaved);
  EXPECT_EQ(state.ListFileName, "/lists/b.m3u");
  state.listClicked();
  state.listEmptied();
  EXPECT_TRUE(state.ListSaved);
  EXPECT_EQ(state.ListFileName, "");
}

}  // namespace
}  // namespace tunevine
