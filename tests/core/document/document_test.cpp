/*
 * Drives a TDocument through appends, removals and selection, and checks the rows left, the focus
 * and the messages its observer receives. The rows are built from one short name each and read
 * back as a list of names, so order is compared in one step. The observer is attached before the
 * first change, so its log covers the whole sequence. The last test is apart from the rows: it
 * walks a TRunState through its transitions.
 */
#include "core/document/document.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/app/run_state.h"
#include "support/track_edits.h"

namespace tunevine {
namespace {

TTrack rowNamed(const std::string& name) {
  TFieldTexts texts{};
  texts[TField::fileName] = name;
  texts[TField::location] = name;
  return TTrack(texts, rsUntouched);
}

// Records what the rows announce, as a view over them would see it.
struct RecordingObserver : IDocumentObserver {
  // One log for all calls, so it shows order as well as content. Ranges include both ends: three
  // rows appended after the first one read as "insert 1-3".
  std::vector<std::string> events;
  void rowsAboutToBeInserted(std::size_t f, std::size_t l) override { add("insert", f, l); }
  void rowsInserted() override { events.push_back("inserted"); }
  void rowsAboutToBeRemoved(std::size_t f, std::size_t l) override { add("remove", f, l); }
  void rowsRemoved() override { events.push_back("removed"); }
  void rowsAboutToBeReset() override { events.push_back("reset"); }
  void rowsReset() override { events.push_back("was reset"); }
  void rowsChanged(std::size_t f, std::size_t l) override { add("changed", f, l); }
  void add(const char* what, std::size_t f, std::size_t l) {
    events.push_back(std::string(what) + " " + std::to_string(f) + "-" + std::to_string(l));
  }
};

std::vector<std::string> captions(const TDocument& rows) {
  std::vector<std::string> names;
  for (const TTrack& row : rows.tracks()) names.emplace_back(row.fileName());
  return names;
}

TEST(PlaylistRows, ChangesAreAnnouncedAroundThemselves) {
  TDocument rows;
  RecordingObserver observer;
  rows.setObserver(&observer);
  rows.append(rowNamed("a"));
  rows.appendMany({rowNamed("b"), rowNamed("c"), rowNamed("d")});
  // Takes out "b" and leaves a, c and d, which is why selectAll below announces 0-2 and not 0-3.
  rows.removeAt(1);
  testing::changeTrack(rows, 0, [](TTrack& row) { row.setChecked(true); });
  rows.selectAll();
  rows.clear();
  rows.append(rowNamed("e"));
  rows.setFocusedIndex(0);
  // Hands the rows over to the caller and leaves the document empty, announced as a reset just as
  // clear() is. The focus set on "e" goes with them.
  const std::vector<TTrack> taken = rows.takeAll();
  EXPECT_TRUE(rows.takeAll().empty());  // nothing left, and nothing to announce
  const std::vector<std::string> expected = {
      "insert 0-0",  "inserted", "insert 1-3", "inserted",   "remove 1-1", "removed", "changed 0-0",
      "changed 0-2", "reset",    "was reset",  "insert 0-0", "inserted",   "reset",   "was reset"};
  EXPECT_EQ(observer.events, expected);
  EXPECT_EQ(rows.count(), 0u);
  EXPECT_EQ(rows.focusedIndex(), std::nullopt);
  ASSERT_EQ(taken.size(), 1u);
  EXPECT_EQ(taken[0].fileName(), "e");
}

TEST(PlaylistRows, DeleteKeepsOrderAndMovesTheFocus) {
  TDocument rows;
  rows.appendMany({rowNamed("a"), rowNamed("b"), rowNamed("c"), rowNamed("d")});
  rows.setFocusedIndex(3);
  // The focus is on "d" at 3; one row before it goes, so its index becomes 2 while the track stays
  // the same.
  rows.removeAt(1);
  EXPECT_EQ(captions(rows), (std::vector<std::string>{"a", "c", "d"}));
  EXPECT_EQ(rows.focusedIndex(), 2u);
  EXPECT_EQ(rows.focusedTrack()->fileName(), "d");
  // Removing the focused row itself clears the focus; it does not pass to a neighbour.
  rows.removeAt(2);
  EXPECT_EQ(rows.focusedIndex(), std::nullopt);
  EXPECT_EQ(rows.focusedTrack(), nullptr);
  // Two rows are left, so 5 is beyond the end and must throw.
  EXPECT_THROW(rows.removeAt(5), std::out_of_range);
}

TEST(PlaylistRows, RemoveIfRemovesInOnePassKeepingOrder) {
  TDocument rows;
  for (const char* name : {"keep1", "drop1", "drop2", "keep2", "drop3", "keep3"}) {
    rows.append(rowNamed(name));
  }
  // Index 3 is "keep2". Two of the dropped rows stand before it, so the focus has to move from 3
  // to 1 to stay on that track.
  rows.setFocusedIndex(3);
  const std::size_t gone =
      rows.removeIf([](const TTrack& row) { return row.fileName().starts_with("drop"); });
  EXPECT_EQ(gone, 3u);
  EXPECT_EQ(captions(rows), (std::vector<std::string>{"keep1", "keep2", "keep3"}));
  EXPECT_EQ(rows.focusedTrack()->fileName(), "keep2");
}

TEST(PlaylistRows, SelectedCountAndSelectAll) {
  TDocument rows;
  EXPECT_EQ(rows.selectedCount(), 0u);
  rows.selectAll();  // an empty list: nothing happens
  rows.appendMany({rowNamed("a"), rowNamed("b"), rowNamed("c")});
  testing::changeTrack(rows, 1, [](TTrack& row) { row.setSelected(true); });
  EXPECT_EQ(rows.selectedCount(), 1u);
  rows.selectAll();
  EXPECT_EQ(rows.selectedCount(), 3u);
}

TEST(RunState, ListSavedFollowsItsTransitions) {
  TRunState state;
  EXPECT_FALSE(state.ListSaved);
  EXPECT_EQ(state.ListFileName, "");
  state.firstActivation();
  EXPECT_TRUE(state.ListSaved);
  // Clears ListSaved first, so that the true seen after each later transition comes from that
  // transition and not from an earlier one.
  state.listChangedByTool();
  EXPECT_FALSE(state.ListSaved);
  state.listOpened("/lists/a.m3u");
  EXPECT_TRUE(state.ListSaved);
  EXPECT_EQ(state.ListFileName, "/lists/a.m3u");
  state.listChangedByTool();
  state.listWritten("/lists/b.m3u");
  EXPECT_TRUE(state.ListSaved);
  EXPECT_EQ(state.ListFileName, "/lists/b.m3u");
  state.listChangedByTool();
  // Emptying the list forgets the file name as well as counting as saved.
  state.listEmptied();
  EXPECT_TRUE(state.ListSaved);
  EXPECT_EQ(state.ListFileName, "");
}

}  // namespace
}  // namespace tunevine
