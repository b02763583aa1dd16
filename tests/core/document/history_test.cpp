// The document's history: named steps of edits, undone and redone, the budget that drops
// the oldest, and whether the list differs from what was last opened or saved.
#include "core/document/history.h"

#include <gtest/gtest.h>

#include <numeric>
#include <random>
#include <string>
#include <vector>

namespace tunevine {
namespace {

TTrack trackNamed(const std::string& name) {
  TFieldTexts texts{};
  texts[TField::fileName] = name;
  const std::string location = "/music/" + name;
  texts[TField::location] = location;
  return TTrack(texts, rsUntouched);
}

std::vector<std::string> namesOf(const TDocument& document) {
  std::vector<std::string> names;
  for (const TTrack& track : document.tracks()) names.emplace_back(track.fileName());
  return names;
}

struct HistoryTest : ::testing::Test {
  HistoryTest() {
    for (const char* name : {"a", "b", "c", "d"}) document.append(trackNamed(name));
    // Forgets the four appends, so each test starts with no step to undo and with a list that
    // counts as saved.
    history.clear();
  }
  TDocument document;
  // Declared after the document it is built from, so it is constructed later and destroyed first.
  THistory history{document};
};

TEST_F(HistoryTest, EachGestureIsOneNamedStepAndUndoRedoWalkThem) {
  EXPECT_FALSE(history.canUndo());
  {
    // A step lasts as long as this handle: what is edited until the closing brace is undone as
    // one.
    auto step = history.step("Add audio file");
    document.append(trackNamed("e"));
    // Opened while the outer step is still open, so it adds no step and its name is dropped. Both
    // tracks go in the single undo of "Add audio file".
    auto inner = history.step("ignored: it joins the outer step");
    document.append(trackNamed("f"));
  }
  {
    auto step = history.step("Sort list");
    document.reorder({5, 4, 3, 2, 1, 0});
  }
  { auto nothing = history.step("Sort list"); }  // changed nothing: no step
  document.selectAll();                          // selection: no step
  document.setMark(0, TMark::checked, true);     // a check box alone: a step of its own
  // "Add audio file", "Sort list" and "Check mark".
  EXPECT_EQ(history.stepCount(), 3u);
  EXPECT_EQ(history.undoName(), "Check mark");

  history.undo();
  EXPECT_FALSE(document.track(0).checked());
  EXPECT_EQ(history.undoName(), "Sort list");
  EXPECT_EQ(history.redoName(), "Check mark");
  history.undo();
  EXPECT_EQ(namesOf(document), (std::vector<std::string>{"a", "b", "c", "d", "e", "f"}));
  history.undo();
  EXPECT_EQ(namesOf(document), (std::vector<std::string>{"a", "b", "c", "d"}));
  EXPECT_FALSE(history.canUndo());
  // Two of the three undone steps come back, the append and the sort. "Check mark" is still
  // waiting to be redone, which the removal below then discards.
  history.redo();
  history.redo();
  EXPECT_EQ(namesOf(document), (std::vector<std::string>{"f", "e", "d", "c", "b", "a"}));
  // The selection made before travelled with the tracks that came back.
  EXPECT_TRUE(document.track(0).selected());

  // Something new done: the step still to redo is gone.
  {
    auto step = history.step("Remove from list");
    document.removeAt(0);
  }
  EXPECT_FALSE(history.canRedo());
  EXPECT_EQ(history.undoName(), "Remove from list");
}

TEST_F(HistoryTest, ListIsModifiedExactlyWhileWhatASaveWritesDiffers) {
  EXPECT_FALSE(history.modified());
  document.setMark(1, TMark::checked, true);
  document.apply(TSetStatus{TTrackSet::run(0, 4), {rsMoved}});
  document.selectAll();
  // Three changes that do reach the document, so this is false because of what is compared, not
  // because nothing happened.
  EXPECT_FALSE(history.modified()) << "check marks, statuses and the selection are not saved";

  struct TCase {
    const char* what;
    std::function<void()> change;
  };
  const TCase cases[] = {
      {"order",
       [&] {
         document.reorder({1, 0, 2, 3});
       }},
      {"location",
       [&] {
         document.apply(TRelinkTracks{{{2, "/x/c", "c", rsMoved}}});
       }},
      {"title",
       [&] {
         document.apply(TSetFields{{{3, TField::title, "Title"}}});
       }},
      {"removed mark", [&] { document.setMark(0, TMark::removed, true); }},
      {"a track more", [&] { document.append(trackNamed("z")); }},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.what);
    {
      // The named step closes before the checks, so one undo takes back the whole change.
      auto step = history.step(c.what);
      c.change();
    }
    EXPECT_TRUE(history.modified());
    // Undoing must clear the modified state and redoing must set it again, so it follows the
    // content and is not a flag that merely gets raised.
    history.undo();
    EXPECT_FALSE(history.modified());
    history.redo();
    EXPECT_TRUE(history.modified());
    // Leaves the list as saved again, so the next case starts from an unmodified one.
    history.undo();
  }
  // The shown name is not written: no change.
  document.apply(TSetFileName{0, "shown"});
  EXPECT_FALSE(history.modified());

  // Saved after a change: that is the saved state; going back differs from it.
  document.reorder({3, 2, 1, 0});
  // The saved state is now the reversed order, so undoing the reorder moves away from it and
  // redoing comes back.
  history.markSaved();
  EXPECT_FALSE(history.modified());
  history.undo();
  EXPECT_TRUE(history.modified());
  history.redo();
  EXPECT_FALSE(history.modified());
  // The same entries reached by other edits count as saved too.
  document.reorder({1, 0, 2, 3});
  EXPECT_TRUE(history.modified());
  // Swapping the first two tracks twice restores their order. Two more steps have been recorded
  // since the save, yet the list is unmodified, so the position in the history is not what
  // decides.
  document.reorder({1, 0, 2, 3});
  EXPECT_FALSE(history.modified());
}

TEST_F(HistoryTest, TheBudgetDropsTheOldestStepsFirst) {
  std::vector<TTrackIndex> reversed(document.count());
  std::iota(reversed.rbegin(), reversed.rend(), TTrackIndex{0});
  for (int i = 0; i < 5; ++i) {
    auto step = history.step("Sort " + std::to_string(i));
    document.reorder(reversed);
  }
  // The five steps reorder the same tracks and have names of equal length, so a fifth of the total
  // is taken as the size of one.
  const std::size_t oneSort = history.bytes() / 5;
  // Room for three of the five: "Sort 0" and "Sort 1" are dropped, and 2, 3 and 4 stay.
  history.setByteBudget(oneSort * 3);
  EXPECT_EQ(history.stepCount(), 3u);
  EXPECT_LE(history.bytes(), oneSort * 3);
  history.undo();
  history.undo();
  history.undo();
  EXPECT_FALSE(history.canUndo());
  // The third undo took back "Sort 2", the oldest step left, so it is the first to redo.
  EXPECT_EQ(history.redoName(), "Sort 2");
}

struct TRecordingWork : IStepWork {
  // Borrowed, not owned: the vector must live for as long as the history may still call this work.
  std::vector<std::string>* calls;
  bool ownReplay = false;
  explicit TRecordingWork(std::vector<std::string>* log, bool own = false)
      : calls(log), ownReplay(own) {}
  // Chooses between two ways of replaying a step. When true, undo and redo run in place of the
  // recorded edits; when false, the history replays the edits itself and then calls afterUndo or
  // afterRedo.
  bool replaysItself() const override { return ownReplay; }
  void undo(TDocument& document) override {
    calls->push_back("undo");
    document.apply(TSetFileName{0, "undone by the work"});
  }
  void redo(TDocument& document) override {
    calls->push_back("redo");
    document.apply(TSetFileName{0, "redone by the work"});
  }
  void afterUndo(TDocument& document, const std::vector<TTrackIndex>& touched) override {
    std::string line = "after undo:";
    for (TTrackIndex place : touched) line += " " + std::to_string(place);
    calls->push_back(line);
    // touched can go straight into TTrackSet::of because it arrives in ascending order. The one
    // status serves all the places, and this edit must not become a step of its own, or the redo
    // that follows would be lost.
    document.apply(TSetStatus{TTrackSet::of(touched), {rsDeleted}});
  }
  void afterRedo(TDocument&, const std::vector<TTrackIndex>&) override {
    calls->push_back("after redo");
  }
};

TEST_F(HistoryTest, AStepsWorkRunsAroundItsEditsOrInTheirPlace) {
  std::vector<std::string> calls;
  {
    auto step = history.step("Move selected");
    // Shared ownership lets the work outlive this handle, as it is needed when the step is undone
    // later.
    step.setWork(std::make_shared<TRecordingWork>(&calls));
    step.rename("Move selected (list only)");
    // Relinks 3 before 1 on purpose: the work is later told of "1 3", in list order and not in the
    // order of the edit.
    document.apply(TRelinkTracks{{{3, "/to/d", "d", rsMoved}, {1, "/to/b", "b", rsMoved}}});
  }
  EXPECT_EQ(history.undoName(), "Move selected (list only)");
  history.undo();
  EXPECT_EQ(calls, (std::vector<std::string>{"after undo: 1 3"}));
  EXPECT_EQ(document.track(1).location(), "/music/b");
  EXPECT_EQ(document.track(1).status(), rsDeleted);  // what the work found after the undo
  history.redo();
  EXPECT_EQ(document.track(1).location(), "/to/b");
  // The redo sets the status the relink carries over the rsDeleted that the work had put there.
  EXPECT_EQ(document.track(1).status(), rsMoved);
  EXPECT_EQ(calls.back(), "after redo");

  calls.clear();
  {
    auto step = history.step("Rename files");
    step.setWork(std::make_shared<TRecordingWork>(&calls, true));
    document.apply(TSetFileName{0, "renamed"});
  }
  history.undo();
  history.redo();
  // No "after" lines: a work that replays itself is not called again once its own undo or redo has
  // run.
  EXPECT_EQ(calls, (std::vector<std::string>{"undo", "redo"}));
  // The recorded edit would have given "renamed", so this name shows that it was not replayed.
  EXPECT_EQ(document.track(0).fileName(), "redone by the work");
}

// Random gestures of random edits: undoing every step gives the first document, redoing
// every step the last one: tracks, order, texts, statuses and marks.
TEST_F(HistoryTest, UndoAllGivesTheFirstDocumentAndRedoAllTheLast) {
  std::mt19937 random(21);
  const auto below = [&](std::size_t n) { return static_cast<std::size_t>(random() % n); };
  for (int run = 0; run < 40; ++run) {
    SCOPED_TRACE(run);
    // Starts each run with no steps, so undoing everything stops at the document copied on the
    // next line and not at that of an earlier run.
    history.clear();
    const std::vector<TTrack> first = document.tracks();
    const int gestures = 1 + static_cast<int>(below(200));
    for (int g = 0; g < gestures; ++g) {
      // The handle lives for one pass of the loop, so each gesture is closed before the next
      // begins.
      auto step = history.step("gesture " + std::to_string(g));
      // The bound is drawn again before each pass, which gives one to three edits.
      for (std::size_t e = 0; e < 1 + below(3); ++e) {
        const std::size_t count = document.count();
        // An empty list can only be appended to; below(count) needs at least one track.
        switch (count == 0 ? 0 : below(6)) {
          case 0:
            document.append(trackNamed("n" + std::to_string(run) + "-" + std::to_string(g)));
            break;
          case 1:
            document.removeAt(below(count));
            break;
          case 2: {
            std::vector<TTrackIndex> order(count);
            std::iota(order.begin(), order.end(), TTrackIndex{0});
            std::shuffle(order.begin(), order.end(), random);
            document.reorder(order);
            break;
          }
          case 3:
            document.setMark(below(count), below(2) ? TMark::checked : TMark::removed, below(2));
            break;
          case 4:
            document.apply(TSetStatus{TTrackSet::run(below(count), 1), {rsCopied}});
            break;
          default:
            document.apply(TSetFields{{{static_cast<TTrackIndex>(below(count)),
                                        kAllFields[below(kFieldCount)], std::to_string(g)}}});
        }
      }
      // Mixes selection in with the real edits, to show that it does not disturb the undoing of
      // them.
      if (below(10) == 0) document.selectAll();
    }
    const std::vector<TTrack> last = document.tracks();
    while (history.canUndo()) history.undo();
    // Stops here if the counts differ, since the loop below reads both lists by the same index.
    ASSERT_EQ(document.tracks().size(), first.size());
    for (std::size_t i = 0; i < first.size(); ++i) {
      // The selection is the user's pointing, not a step: it is left out of the comparison.
      TTrack expected = first[i];
      // Copies, so clearing the selection for the comparison does not touch the document or its
      // history.
      TTrack got = document.track(i);
      expected.setSelected(false);
      got.setSelected(false);
      ASSERT_EQ(got, expected) << "track " << i;
    }
    while (history.canRedo()) history.redo();
    ASSERT_EQ(document.tracks().size(), last.size());
    for (std::size_t i = 0; i < last.size(); ++i) {
      TTrack expected = last[i];
      TTrack got = document.track(i);
      expected.setSelected(false);
      got.setSelected(false);
      ASSERT_EQ(got, expected) << "track " << i;
    }
  }
}

// A list begun anew: the old steps go at once, emptying and reading the next list keeps
// nothing, and clear() makes what was read the saved list.
TEST_F(HistoryTest, AListBegunAnewKeepsNoStepOfItsReading) {
  {
    // Gives beginAnew a step to discard.
    auto step = history.step("Sort list");
    document.reorder({3, 2, 1, 0});
  }
  {
    auto step = history.step("Open list");
    // Nothing is recorded while anew lives. It is declared after step, so it is destroyed first,
    // and the clear and append are not held by "Open list", which ends as no step at all.
    const THistory::TUnrecorded anew = history.beginAnew();
    EXPECT_FALSE(history.canUndo());
    document.clear();
    document.append(trackNamed("new"));
  }
  EXPECT_EQ(history.stepCount(), 0u);
  EXPECT_EQ(history.bytes(), 0u);
  EXPECT_TRUE(history.modified()) << "not saved until the window says the list is in";
  history.clear();
  EXPECT_FALSE(history.modified());
  // anew is gone by now, so this append is recorded again.
  document.append(trackNamed("more"));
  EXPECT_TRUE(history.canUndo());
}

TEST_F(HistoryTest, AStepThatCannotBeTakenBackLeavesNoHistoryToMislead) {
  // Fails only on undo; the functions it does not override fall to those of IStepWork.
  struct TFailingWork : IStepWork {
    bool replaysItself() const override { return true; }
    void undo(TDocument&) override { throw std::runtime_error("the disk is gone"); }
  };
  {
    auto step = history.step("Rename files");
    step.setWork(std::make_shared<TFailingWork>());
    document.apply(TRelinkTracks{{{0, "/renamed/x", "x", rsUntouched}}});
  }
  {
    auto step = history.step("Sort list");
    document.reorder({3, 2, 1, 0});
  }
  // Takes back the sort, which leaves it ready to redo and the failing step next in line.
  history.undo();
  // The exception reaches the caller, and the history is emptied both ways, even of the sort that
  // could be redone until now: its order was recorded for a list that may no longer be there.
  EXPECT_THROW(history.undo(), std::runtime_error);
  EXPECT_FALSE(history.canUndo());
  EXPECT_FALSE(history.canRedo());
  EXPECT_TRUE(history.modified()) << "a list half taken back is not the one saved";
}

}  // namespace
}  // namespace tunevine
