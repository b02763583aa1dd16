/*
 * Runs TDragFilesSrc::Execute from its list of names to its result, against a scripted drag loop
 * instead of the platform's. Execute refuses a list it cannot offer before the loop starts;
 * otherwise the loop asks the drop source at each turn, and on a drop over a willing target it
 * fetches the names from the data object. The result then depends on how the loop ended and on
 * whether the effect performed is the one requested. The live object count shows that the drag's
 * objects go away unless the target keeps one.
 */
#include "core/dragdrop/drag_files_src.h"

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/dragdrop/ref_counted.h"
#include "scripted_drag_loop.h"
#include "support/temp_dir.h"

namespace tunevine {
namespace {

using testing::kEscape;
using testing::kHoverCopier;
using testing::kHoverMover;
using testing::kHoverRefuser;
using testing::kRelease;
using testing::TLoopFault;
using testing::TLoopTurn;
using testing::TRecordingMemory;
using testing::TScriptedDragLoop;
using TNames = std::vector<std::string>;

// An error code from the loop counts as a drag that did not complete, while a loop that cannot
// start or throws counts as nothing dragged.
constexpr std::uint8_t kNothing = TDragFilesSrc::kNothingDragged;
constexpr std::uint8_t kNotCompleted = TDragFilesSrc::kNotCompleted;
constexpr std::uint8_t kDropped = TDragFilesSrc::kDropped;

enum class THandler { none, keepsTheList, emptiesTheList };

class DragFilesSrcTest : public ::testing::Test {
 protected:
  DragFilesSrcTest() {
    testing::writeFile(dir.file("a.mp3"), "a");
    testing::writeFile(dir.file("b.mp3"), "b");
    testing::makeFolder(dir.file("sub"));
    source.setDriver(&loop);
  }

  void fill(const TNames& names) {
    for (const std::string& name : names) source.AddFileName(name);
  }

  // The source is given a pointer to the loop, so the loop is declared before it and destroyed
  // after it.
  testing::TTempDir dir;
  TScriptedDragLoop loop;
  TDragFilesSrc source{PathStyle::posix};
  // Initialised after source, so anything its construction adds is already counted.
  int liveBefore = ole::TRefCounted::liveCount();
};

TEST_F(DragFilesSrcTest, DragsNothingWhenTheListCannotBeOffered) {
  struct TCase {
    const char* what;
    TNames names;
    bool verify;
  };
  const TCase cases[] = {
      {"an empty list", {}, false},
      {"an empty name among others", {dir.file("a.mp3"), ""}, false},
      {"a name holding a NUL byte", {dir.file("a.mp3") + std::string(1, '\0') + "x"}, false},
      {"verified, a file missing", {dir.file("a.mp3"), dir.file("gone.mp3")}, true},
      {"verified, a folder", {dir.file("a.mp3"), dir.file("sub")}, true},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.what);
    source.ClearFiles();
    fill(c.names);
    source.VerifyFiles = c.verify;
    // The script would end in a drop if a drag began, so kNothing can only come from the refused
    // list.
    loop.turns = {kHoverCopier, kRelease};
    EXPECT_EQ(source.Execute(), kNothing);
    EXPECT_EQ(loop.runs, 0) << "no drag began";
  }
  EXPECT_EQ(ole::TRefCounted::liveCount(), liveBefore);
}

TEST_F(DragFilesSrcTest, DragsNothingWithoutADragLoop) {
  fill({dir.file("a.mp3")});
  source.setDriver(nullptr);
  EXPECT_EQ(source.Execute(), kNothing);
}

// A drag loop's turns, one letter each: over a (C)opier, a (M)over or a refuser of (N)one,
// then the button (U)p or (E)scape.
std::vector<TLoopTurn> turnsOf(std::string_view letters) {
  static const std::map<char, TLoopTurn> kTurns{{'C', kHoverCopier},
                                                {'M', kHoverMover},
                                                {'N', kHoverRefuser},
                                                {'U', kRelease},
                                                {'E', kEscape}};
  std::vector<TLoopTurn> turns;
  for (const char letter : letters) turns.push_back(kTurns.at(letter));
  return turns;
}

TEST_F(DragFilesSrcTest, ReportsDroppedOnlyForADropWithExactlyTheRequestedEffect) {
  struct TCase {
    const char* what;
    TDropEffect effect;
    const char* turns;
    std::optional<ole::TDword> targetPerforms;  // by default what it announced
    THandler handler;
    TLoopFault fault;
    std::uint8_t result;
    int handlerRuns;
  };
  const TDropEffect copying = TDropEffect::deCopy;
  const TDropEffect moving = TDropEffect::deMove;
  const std::optional<ole::TDword> same;
  const THandler none = THandler::none;
  const THandler keeps = THandler::keepsTheList;
  const THandler empties = THandler::emptiesTheList;
  const TLoopFault ok = TLoopFault::none;
  // The loop masks what the target accepts with the allowed effect. With copying, M gives MOVE &
  // COPY = 0, so the release finds a target that would do nothing: OnDropping does not run and the
  // result is kNotCompleted. CNU ends the same way, because N's report replaces the one from C
  // before the button goes up.
  const TCase cases[] = {
      {"released over a copier", copying, "CU", same, none, ok, kDropped, 0},
      {"moved about, released over a copier", copying, "NMCCU", same, keeps, ok, kDropped, 1},
      {"escape over a copier", copying, "CE", same, keeps, ok, kNotCompleted, 0},
      {"released over a refuser", copying, "CNU", same, keeps, ok, kNotCompleted, 0},
      {"released over a mover", copying, "MU", same, keeps, ok, kNotCompleted, 0},
      {"the target reports a move", copying, "CU", ole::kDROPEFFECT_MOVE, none, ok, kNotCompleted,
       0},
      {"the target reports nothing done", copying, "CU", ole::kDROPEFFECT_NONE, none, ok,
       kNotCompleted, 0},
      {"OnDropping empties the list", copying, "CU", same, empties, ok, kNotCompleted, 1},
      {"moving, released over a mover", moving, "MU", same, keeps, ok, kDropped, 1},
      {"moving, released over a copier", moving, "CU", same, keeps, ok, kNotCompleted, 0},
      {"the loop fails with an error code", copying, "", same, none, TLoopFault::failsWithError,
       kNotCompleted, 0},
      {"the loop cannot start", copying, "", same, none, TLoopFault::cannotStart, kNothing, 0},
      {"the loop throws", copying, "", same, none, TLoopFault::throwsInside, kNothing, 0},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.what);
    TScriptedDragLoop caseLoop;
    caseLoop.turns = turnsOf(c.turns);
    caseLoop.targetPerforms = c.targetPerforms;
    caseLoop.fault = c.fault;
    source.setDriver(&caseLoop);
    source.ClearFiles();
    fill({dir.file("b.mp3"), dir.file("a.mp3")});
    source.DropEffect = c.effect;
    int runs = 0;
    // The handler from the case before refers to that case's runs, which no longer exists, so it
    // is taken out before the next drag.
    source.OnDropping = nullptr;
    if (c.handler != THandler::none) {
      const bool empty = c.handler == THandler::emptiesTheList;
      source.OnDropping = [&runs, empty](TDragFilesSrc& sender) {
        ++runs;
        if (empty) sender.ClearFiles();
      };
    }
    EXPECT_EQ(source.Execute(), c.result);
    EXPECT_EQ(caseLoop.runs, 1);
    EXPECT_EQ(caseLoop.allowedSeen, requestedEffectOf(c.effect)) << "only one effect allowed";
    EXPECT_EQ(runs, c.handlerRuns);
    // This holds for the throwing loop too, so the references must also be released when an
    // exception leaves the loop.
    EXPECT_EQ(ole::TRefCounted::liveCount(), liveBefore) << "the drag's objects are released";
  }
}

TEST_F(DragFilesSrcTest, VerifiedFilesThatExistAreDragged) {
  fill({dir.file("b.mp3"), dir.file("a.mp3")});
  source.VerifyFiles = true;
  loop.turns = {kHoverCopier, kRelease};
  EXPECT_EQ(source.Execute(), kDropped);
  EXPECT_EQ(loop.received, (TNames{dir.file("a.mp3"), dir.file("b.mp3")}));
}

TEST_F(DragFilesSrcTest, TheTargetGetsTheSortedNamesWithoutRepeats) {
  TDragFilesSrc windowsSource(PathStyle::windows);
  windowsSource.setDriver(&loop);
  // The third name equals the second but for case, so the Windows style leaves it out and the
  // spelling added first stays.
  for (const char* name : {"C:\\b.mp3", "C:\\A.mp3", "c:\\a.MP3"}) windowsSource.AddFileName(name);
  loop.turns = {kHoverCopier, kRelease};
  EXPECT_EQ(windowsSource.Execute(), kDropped);
  EXPECT_EQ(loop.received, (TNames{"C:\\A.mp3", "C:\\b.mp3"}));
}

TEST_F(DragFilesSrcTest, OnDroppingCannotChangeTheNamesOffered) {
  fill({dir.file("a.mp3")});
  // Runs at the release, when the drag's data object already has its names. The list ends up
  // non-empty, so the drop goes on, and the target still gets a.mp3.
  source.OnDropping = [this](TDragFilesSrc& sender) {
    sender.ClearFiles();
    sender.AddFileName(dir.file("b.mp3"));
  };
  loop.turns = {kHoverCopier, kRelease};
  EXPECT_EQ(source.Execute(), kDropped);
  EXPECT_EQ(loop.received, TNames{dir.file("a.mp3")});
  EXPECT_EQ(source.fileNames(), TNames{dir.file("b.mp3")});
}

TEST_F(DragFilesSrcTest, NoMemoryForTheBlockLeavesTheDragToTheTarget) {
  TRecordingMemory memory;
  memory.allocFails = true;
  // The drag takes its block memory from the loop through blockMemory, so the shortage appears
  // only when the target calls GetData. The target then performs nothing, which does not match the
  // requested copy.
  loop.memory = &memory;
  fill({dir.file("a.mp3")});
  loop.turns = {kHoverCopier, kRelease};
  EXPECT_EQ(source.Execute(), kNotCompleted);
  EXPECT_EQ(loop.getDataAnswer, ole::kE_OUTOFMEMORY);
  // 20 bytes of head, the name, its NUL and the closing NUL: a 10-byte name would ask for 32.
  EXPECT_EQ(memory.sizesAsked, std::vector<std::size_t>{20 + dir.file("a.mp3").size() + 2});
}

TEST_F(DragFilesSrcTest, ATargetHoldingTheDataKeepsItAliveAfterTheDrag) {
  fill({dir.file("a.mp3"), dir.file("b.mp3")});
  loop.turns = {kHoverCopier, kRelease};
  loop.targetKeepsData = true;
  EXPECT_EQ(source.Execute(), kDropped);
  ASSERT_NE(loop.keptData, nullptr);
  // Only the data object is left; the drop source and the enumerator are already gone.
  EXPECT_EQ(ole::TRefCounted::liveCount(), liveBefore + 1);
  EXPECT_EQ(loop.keptData->Names(), (TNames{dir.file("a.mp3"), dir.file("b.mp3")}));
  // 0 here shows that Execute gave back its own reference and that the target's was the last.
  EXPECT_EQ(loop.keptData->Release(), 0);
  EXPECT_EQ(ole::TRefCounted::liveCount(), liveBefore);
}

TEST_F(DragFilesSrcTest, TheListStaysForTheNextDrag) {
  fill({dir.file("a.mp3")});
  loop.turns = {kHoverCopier, kRelease};
  EXPECT_EQ(source.Execute(), kDropped);
  // The loop reads its script without using it up, so the same turns play again. Had the first
  // drag emptied the list, this one would give kNothing.
  EXPECT_EQ(source.Execute(), kDropped);
  EXPECT_EQ(loop.runs, 2);
  EXPECT_EQ(source.fileNames(), TNames{dir.file("a.mp3")});
}

}  // namespace
}  // namespace tunevine
