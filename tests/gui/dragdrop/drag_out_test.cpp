// Dragging the selected rows: their files out of the list as copies, or the rows back onto
// their own list to move them; the gesture through real mouse events on each view, with the
// desktop's drag loop played by a scripted driver.
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QHeaderView>
#include <QMenuBar>
#include <QMouseEvent>
#include <QStatusBar>
#include <QTest>
#include <QToolBar>
#include <QTreeView>
#include <QUrl>

#include "gui/dragdrop/qt_drag_driver.h"
#include "support/form_fixture.h"
#include "support/track_edits.h"

namespace tunevine {
namespace {

using testing::writeFile;

// Names of the actions that trigger() runs to switch the list's view; tests loop over them to
// repeat a gesture in each one.
constexpr const char* kViews[] = {"Report1", "Icon1", "List1", "SmallIcon1"};

// How the scripted drag loop ends: plain functions, since calls through pointers to the
// driver's members are reported by the sanitized build (GCC 12's -fsanitize=undefined) as
// member accesses on an object of the wrong type.
using TEnding = void (*)(TScriptedDragDriver&);
// A lambda without captures converts to a plain function pointer, so the three endings can be
// constants and can sit in the case tables below.
constexpr TEnding kEndWithDrop = [](TScriptedDragDriver& d) { d.endWithDrop(); };
constexpr TEnding kEndCancelled = [](TScriptedDragDriver& d) { d.endCancelled(); };
constexpr TEnding kFailToStart = [](TScriptedDragDriver& d) { d.failToStart(); };

// The fixture plays the mouse by sending events straight to the viewport and sets the selection
// directly in the rows, so a test can start from any selection without clicking. The offers
// recorded by the drag driver then tell whether a drag began and with which files.
class DragOutTest : public testing::TFormTest {
 protected:
  // Asked for afresh at each use, because triggering a view action changes the current view; a
  // pointer kept from before would send events to the view just left.
  QWidget* viewport() const { return form->listView()->currentView()->viewport(); }

  // As in Qt's own events, button is the one whose state changed (none for a move) and held is
  // what is down after the event. sendEvent delivers at once, so a drag started by a move has run
  // its whole loop before this returns, and a test can check the result on the next line.
  void mouse(QEvent::Type type, Qt::MouseButton button, Qt::MouseButtons held, QPoint at,
             Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QMouseEvent event(type, QPointF(at), QPointF(viewport()->mapToGlobal(at)), button, held,
                      modifiers);
    QApplication::sendEvent(viewport(), &event);
  }
  void press(QPoint at, Qt::MouseButton button = Qt::LeftButton,
             Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    mouse(QEvent::MouseButtonPress, button, button, at, modifiers);
  }
  // Passing Qt::NoButton as held makes this a plain move with the button up, which is how the
  // tests tell a view that a drag's button was let go without sending a release.
  void moveHolding(QPoint at, Qt::MouseButtons held = Qt::LeftButton) {
    mouse(QEvent::MouseMove, Qt::NoButton, held, at);
  }
  void release(QPoint at, Qt::MouseButton button = Qt::LeftButton) {
    mouse(QEvent::MouseButtonRelease, button, Qt::NoButton, at);
  }

  // Adds to the selection and never clears it: with row 2 already selected, select({0}) leaves
  // rows 0 and 2 selected. A test that reuses its rows has to deselect them first.
  void select(const std::vector<std::size_t>& indexes) {
    for (std::size_t i : indexes) {
      testing::changeTrack(form->rows(), i, [](TTrack& row) { row.setSelected(true); });
    }
  }
  // The count runs over the whole test, so loops compare it with a value taken before the press
  // instead of with a fixed number.
  std::size_t drags() const { return drag.offered().size(); }
  std::vector<TRowStatus> statuses() const {
    std::vector<TRowStatus> out;
    for (const TTrack& row : form->rows().tracks()) out.push_back(row.status());
    return out;
  }
  QUrl urlOf(const std::string& path) const {
    return QUrl::fromLocalFile(QString::fromStdString(path));
  }
};

// The two axes are measured apart, not as one distance: (19, 19) lies about 27 pixels from the
// press and still starts nothing, while (20, 0) does. The sign does not matter, as (-20, 19)
// shows.
TEST_F(DragOutTest, ADragBeginsTwentyPixelsFromTheMouseDownOnEitherAxisInEveryView) {
  addRows({"/m/0.mp3", "/m/1.mp3", "/m/2.mp3"});
  select({1});
  struct TCase {
    const char* axis;
    QPoint short19;
    QPoint enough20;
  };
  const TCase cases[] = {
      {"right", {19, 19}, {20, 0}},
      {"down", {19, 19}, {0, 20}},
      {"left", {-19, -19}, {-20, 19}},
      {"up", {-19, 19}, {19, -20}},
  };
  for (const char* view : kViews) {
    trigger(view);
    for (const TCase& c : cases) {
      SCOPED_TRACE(std::string(view) + ", " + c.axis);
      // Taken after the switch of view, since each view lays out its rows its own way.
      const QPoint down = rowCenter(1);
      const std::size_t before = drags();
      press(down);
      ASSERT_EQ(form->mouseDown().MouseDownX, down.x());
      moveHolding(down + c.short19);
      EXPECT_EQ(drags(), before);
      EXPECT_EQ(form->mouseDown().MouseDownX, down.x());
      moveHolding(down + c.enough20);
      EXPECT_EQ(drags(), before + 1);
      // A MouseDownX of -1 means that no press is waiting to become a drag. Starting the drag
      // clears the point; the short move before it left the point alone.
      EXPECT_EQ(form->mouseDown().MouseDownX, -1);
      // A drag ends with the button up; the next move says so.
      moveHolding(down, Qt::NoButton);
    }
  }
  // Four views with four directions give sixteen drags, and the expected list is built to that
  // length, so it also fails if a single drag allowed more than copying.
  EXPECT_EQ(drag.allowed(), std::vector<ole::TDword>(drags(), ole::kDROPEFFECT_COPY));
}

// The later moves go 60 and 40 pixels from the old press, well past the twenty needed, so it is
// the cleared point and not the distance that keeps them from starting a second drag.
TEST_F(DragOutTest, OnlyANewMouseDownArmsTheNextDrag) {
  addRows({"/m/0.mp3", "/m/1.mp3"});
  select({0});
  const QPoint down = rowCenter(0);
  press(down);
  moveHolding(down + QPoint(30, 0));
  ASSERT_EQ(drags(), 1u);
  moveHolding(down + QPoint(60, 0));
  moveHolding(down);
  moveHolding(down + QPoint(0, 40));
  EXPECT_EQ(drags(), 1u);
  // A press at the very same place is enough; the pointer need not have moved elsewhere first.
  press(down);
  moveHolding(down + QPoint(30, 0));
  EXPECT_EQ(drags(), 2u);
}

TEST_F(DragOutTest, RightButtonMovesNeverDragButTheRightPressSetsThePoint) {
  addRows({"/m/0.mp3", "/m/1.mp3", "/m/2.mp3"});
  select({0, 1});
  for (const char* view : kViews) {
    SCOPED_TRACE(view);
    trigger(view);
    const QPoint down = rowCenter(1);
    press(down, Qt::RightButton);
    EXPECT_EQ(form->mouseDown().MouseDownX, down.x());
    EXPECT_EQ(form->mouseDown().MouseDownY, down.y());
    // These moves are twice the distance that starts a drag with the left button, so the held
    // button is what decides. Adding the middle button changes nothing.
    moveHolding(down + QPoint(40, 0), Qt::RightButton);
    moveHolding(down + QPoint(0, 40), Qt::RightButton);
    moveHolding(down + QPoint(40, 40), Qt::RightButton | Qt::MiddleButton);
    release(down + QPoint(40, 40), Qt::RightButton);
    EXPECT_EQ(drags(), 0u);
    // Neither the moves nor the release clears the point; it stays until a later press sets it
    // again or a drag uses it up.
    EXPECT_EQ(form->mouseDown().MouseDownX, down.x());
  }
}

TEST_F(DragOutTest, WithoutASelectionNothingIsDraggedAndTheNextMoveTestsAgain) {
  addRows({"/m/0.mp3", "/m/1.mp3"});
  select({0});
  const QPoint down = rowCenter(0);
  // Ctrl takes the only selected row out of the selection as the button goes down.
  press(down, Qt::LeftButton, Qt::ControlModifier);
  ASSERT_EQ(form->rows().selectedCount(), 0u);
  moveHolding(down + QPoint(30, 0));
  EXPECT_EQ(drags(), 0u);
  // Finding nothing selected does not use up the press: the point stays set, so the move to 31
  // pixels can still start the drag once rows are selected.
  EXPECT_EQ(form->mouseDown().MouseDownX, down.x());

  form->rows().selectAll();
  moveHolding(down + QPoint(31, 0));
  ASSERT_EQ(drags(), 1u);
  EXPECT_EQ(drag.offered()[0], (std::vector<std::string>{"/m/0.mp3", "/m/1.mp3"}));
}

// A press on a row that is already selected must not reduce the selection at once, or several rows
// could never be dragged together. A press on an unselected row selects that row alone before the
// drag, so with rows 0 and 2 selected, pressing row 1 offers just row 1.
TEST_F(DragOutTest, PressingASelectedRowDragsTheSelectionAsItIs) {
  addRows({"/m/0.mp3", "/m/1.mp3", "/m/2.mp3", "/m/3.mp3"});
  struct TCase {
    const char* what;
    std::vector<std::size_t> selected;
    std::vector<bool> selectedAfter;
    std::vector<std::string> offered;
  };
  const TCase cases[] = {
      {"a selected row", {1, 2}, {false, true, true, false}, {"/m/1.mp3", "/m/2.mp3"}},
      {"an unselected row", {0, 2}, {false, true, false, false}, {"/m/1.mp3"}},
  };
  for (const char* view : kViews) {
    trigger(view);
    for (const TCase& c : cases) {
      SCOPED_TRACE(std::string(view) + ", press on " + c.what);
      // Needed because select() only adds, and the case before left its own rows selected.
      testing::changeEachTrack(form->rows(), [](TTrack& row) { row.setSelected(false); });
      select(c.selected);
      const std::size_t before = drags();
      // From row 1 over row 3, which lies far enough away in every view: the move sweeps
      // no selection over the rows it passes.
      press(rowCenter(1));
      moveHolding((rowCenter(1) + rowCenter(3)) / 2);
      moveHolding(rowCenter(3));
      ASSERT_EQ(drags(), before + 1);
      EXPECT_EQ(drag.offered().back(), c.offered);
      EXPECT_EQ(selectedFlags(), c.selectedAfter);
      moveHolding(rowCenter(3), Qt::NoButton);
    }
  }
}

TEST_F(DragOutTest, APressOnASelectedRowWithoutADragIsAClick) {
  addRows({"/m/0.mp3", "/m/1.mp3", "/m/2.mp3"});
  select({0, 1});
  press(rowCenter(1));
  moveHolding(rowCenter(1) + QPoint(3, 2));
  // While the button is down both rows stay selected, as a drag may still follow. The release
  // three pixels away settles it as a click, and only then is the selection cut down to row 1.
  EXPECT_EQ(selectedFlags(), (std::vector<bool>{true, true, false}));
  release(rowCenter(1) + QPoint(3, 2));
  EXPECT_EQ(selectedFlags(), (std::vector<bool>{false, true, false}));
  EXPECT_EQ(drags(), 0u);
  // A click points at rows: the list stays as saved as it was.
  EXPECT_TRUE(form->state().ListSaved);
}

TEST_F(DragOutTest, APressOnNoRowSweepsASelectionAndNeverDrags) {
  addRows({"/m/0.mp3", "/m/1.mp3", "/m/2.mp3"});
  select({2});
  const QPoint below(rowCenter(2).x(), viewport()->height() - 5);
  // Guards the set-up: if the rows filled the viewport, the press would land on a row and the test
  // would no longer be about empty space.
  ASSERT_EQ(form->listView()->rowAt(below), -1);
  press(below);
  moveHolding((below + rowCenter(0)) / 2);
  moveHolding(rowCenter(0));
  release(rowCenter(0));
  // The sweep goes far beyond twenty pixels and row 2 was selected beforehand, yet no drag starts,
  // since the press was on no row.
  EXPECT_EQ(drags(), 0u);
  EXPECT_EQ(selectedFlags(), (std::vector<bool>{true, true, true}));
}

TEST_F(DragOutTest, OnlyACompletedCopyMarksEverySelectedRowCopied) {
  struct TCase {
    const char* ending;
    TEnding script;
    bool copied;
  };
  const TCase cases[] = {
      {"the target copied", kEndWithDrop, true},
      {"cancelled or refused", kEndCancelled, false},
      {"no drag could start", kFailToStart, false},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.ending);
    if (!form->rows().empty()) {
      // Newlist1 asks about saving only when the list is unsaved, so the answer is lined up only
      // then.
      if (!form->state().ListSaved) dialogs.then(TButton::no);
      trigger("Newlist1");
    }
    addRows({"/m/b.mp3", "/m/a.mp3", "/m/c.mp3", "/m/a.mp3", "/m/d.mp3"});
    // The starting states differ from rsCopied and partly from each other, so a row marked by
    // mistake, or reset instead of left alone, shows up in the comparison.
    testing::changeEachTrack(form->rows(), [](TTrack& row) { row.setStatus(rsDeleted); });
    testing::changeTrack(form->rows(), 1, [](TTrack& row) {
      row.setStatus(rsNotFound);
      row.setChecked(true);
    });
    testing::changeTrack(form->rows(), 3, [](TTrack& row) {
      row.setStatus(rsMoved);
      row.setRemoved(true);
    });
    select({0, 1, 3});
    c.script(drag);
    press(rowCenter(1));
    moveHolding(rowCenter(1) + QPoint(0, 25));
    // Selected rows 0, 1 and 3 hold b, a and a. The offer names each file once, so two rows of one
    // file do not hand it over twice.
    ASSERT_EQ(drag.offered().back(), (std::vector<std::string>{"/m/a.mp3", "/m/b.mp3"}));
    // Row 3 is marked as well, although its file was offered only once through the shared path:
    // the mark goes by selected row, not by offered file. Rows 2 and 4 are not selected and keep
    // rsDeleted in every case.
    const std::vector<TRowStatus> expected =
        c.copied ? std::vector<TRowStatus>{rsCopied, rsCopied, rsDeleted, rsCopied, rsDeleted}
                 : std::vector<TRowStatus>{rsDeleted, rsNotFound, rsDeleted, rsMoved, rsDeleted};
    EXPECT_EQ(statuses(), expected);
    EXPECT_EQ(selectedFlags(), (std::vector<bool>{true, true, false, true, false}));
    EXPECT_EQ(checkedFlags(), (std::vector<bool>{false, true, false, false, false}));
    EXPECT_EQ(cutFlags(), (std::vector<bool>{false, false, false, true, false}));
    moveHolding(rowCenter(1), Qt::NoButton);
  }
  // A drop with another effect than the copy asked for is no copy either.
  drag.endWithOtherEffect(ole::kDROPEFFECT_MOVE);
  testing::changeEachTrack(form->rows(), [](TTrack& row) { row.setStatus(rsUntouched); });
  press(rowCenter(0));
  moveHolding(rowCenter(0) + QPoint(25, 0));
  EXPECT_EQ(statuses(), std::vector<TRowStatus>(5, rsUntouched));
}

// One empty location calls off the whole drag; the row with a path is not offered by itself.
// Unlike a move without a selection, this attempt uses up the press, so the point is -1
// afterwards.
TEST_F(DragOutTest, ASelectedRowWithoutALocationStopsTheDragBeforeItStarts) {
  const std::string dropped = dir.file("dropped.mp3");
  writeFile(dropped, "audio");
  addRows({"/m/0.mp3", ""});
  select({0, 1});
  drag.endWithDrop();
  press(rowCenter(0));
  moveHolding(rowCenter(0) + QPoint(0, 30));
  EXPECT_EQ(drags(), 0u);
  EXPECT_EQ(form->mouseDown().MouseDownX, -1);
  EXPECT_EQ(statuses(), std::vector<TRowStatus>(2, rsUntouched));
  // Calling off the drag must leave the window usable: it is enabled, and a file dropped from
  // outside is taken as the third row.
  EXPECT_TRUE(form->isEnabled());
  EXPECT_TRUE(drop({urlOf(dropped)}));
  EXPECT_EQ(form->rows().count(), 3u);
}

TEST_F(DragOutTest, TheListTakesNoDropsWhileTheDragRunsAndTakesThemAgainAfter) {
  const std::string dropped = dir.file("dropped.mp3");
  writeFile(dropped, "audio");
  addRows({"/m/0.mp3"});
  select({0});
  form->listView()->currentView()->setFocus();
  ASSERT_TRUE(form->listView()->currentView()->hasFocus());

  int looked = 0;
  std::size_t rowsBefore = 0;
  // Runs inside the drag loop, so it sees the window as it is in mid-drag. An ASSERT in here
  // leaves only the lambda, not the test, and the counter shows that the checks ran at all.
  drag.whileDragging = [&] {
    ++looked;
    // Nothing of the window takes input but the list, which may take its own rows back.
    EXPECT_FALSE(form->menuBar()->isEnabled());
    EXPECT_FALSE(form->filterBox()->isEnabled());
    EXPECT_FALSE(form->statusBar()->isEnabled());
    for (const QToolBar* bar : form->findChildren<QToolBar*>()) EXPECT_FALSE(bar->isEnabled());
    EXPECT_TRUE(form->listView()->isEnabled());
    // File drops are refused by this setting, not by closing the viewports to drops, which must
    // stay open for the list's own rows.
    EXPECT_FALSE(form->listView()->acceptsFileDrops());
    EXPECT_TRUE(form->listView()->ownRowsDragged());
    for (const char* view : {"IconView", "ListModeView", "ReportView", "SmallIconView"}) {
      const auto* v = form->listView()->findChild<QAbstractItemView*>(QString::fromLatin1(view));
      ASSERT_NE(v, nullptr) << view;
      // The desktop brings the drag to the list only where drops are taken: the rows' own.
      EXPECT_TRUE(v->viewport()->acceptDrops()) << view;
    }
    EXPECT_FALSE(drop({urlOf(dropped)}));
    EXPECT_EQ(form->rows().count(), rowsBefore);
  };
  for (const TEnding ending : {kEndWithDrop, kEndCancelled, kFailToStart}) {
    ending(drag);
    // Read again each round, because the drop at the end of a round adds a row: the counts go 1,
    // 2, 3 and end at 4.
    rowsBefore = form->rows().count();
    press(rowCenter(0));
    moveHolding(rowCenter(0) + QPoint(20, 0));
    moveHolding(rowCenter(0), Qt::NoButton);
    EXPECT_TRUE(form->menuBar()->isEnabled());
    EXPECT_TRUE(form->filterBox()->isEnabled());
    EXPECT_TRUE(form->listView()->currentView()->hasFocus());
    EXPECT_FALSE(form->listView()->ownRowsDragged());
    EXPECT_TRUE(drop({urlOf(dropped)}));
    EXPECT_EQ(form->rows().count(), rowsBefore + 1);
  }
  EXPECT_EQ(looked, 3);
}

TEST_F(DragOutTest, RowsDroppedOnTheirOwnListMoveThereInOneStepAndNothingIsCopied) {
  const std::vector<std::string> start = {"/m/0.mp3", "/m/1.mp3", "/m/2.mp3",
                                          "/m/3.mp3", "/m/4.mp3", "/m/5.mp3"};
  struct TCase {
    const char* where;
    std::function<QPoint()> point;
    std::vector<std::string> order;
  };
  // Four pixels below a row's centre means the gap after it, four above the gap before it. The
  // point is worked out when the inner lambda is called, since the table is built before any rows
  // exist to measure.
  const auto lowerHalf = [this](int row) {
    return [this, row] { return rowCenter(row) + QPoint(0, 4); };
  };
  const auto upperHalf = [this](int row) {
    return [this, row] { return rowCenter(row) - QPoint(0, 4); };
  };
  // Rows 1 and 2 are the ones dragged. Dropped under row 4 they leave 0, 3, 4, 5 and go back in
  // after 4, giving 0, 3, 4, 1, 2, 5. The upper half of row 2 is the gap between the two dragged
  // rows, so the order stays as it was.
  const TCase cases[] = {
      {"under row 4", lowerHalf(4), {"/m/0", "/m/3", "/m/4", "/m/1", "/m/2", "/m/5"}},
      {"over row 0", upperHalf(0), {"/m/1", "/m/2", "/m/0", "/m/3", "/m/4", "/m/5"}},
      {"below the last row",
       [this] { return belowTheRows(); },
       {"/m/0", "/m/3", "/m/4", "/m/5", "/m/1", "/m/2"}},
      {"on the dragged rows themselves",
       upperHalf(2),
       {"/m/0", "/m/1", "/m/2", "/m/3", "/m/4", "/m/5"}},
  };
  const std::vector<std::string> unmoved = {"/m/0", "/m/1", "/m/2", "/m/3", "/m/4", "/m/5"};
  const auto locations = [this] {
    std::vector<std::string> out;
    for (const TTrack& row : form->rows().tracks()) {
      const std::string_view location = row.location();
      // Cuts off the four characters of ".mp3" to keep the expected orders short; every location
      // here must end that way.
      out.emplace_back(location.substr(0, location.size() - 4));
    }
    return out;
  };
  // However the platform ends a drag that only this list saw, no row becomes copied.
  for (const bool targetCopied : {false, true}) {
    for (const TCase& c : cases) {
      SCOPED_TRACE(c.where);
      form->rows().clear();
      addRows(start);
      select({1, 2});
      // Adding the rows must not count as a step, or canUndo() could not show below that the move
      // made exactly one step, or none.
      form->history().clear();
      if (targetCopied) {
        drag.endWithDrop();
      } else {
        drag.endCancelled();
      }
      bool taken = false;
      drag.whileDragging = [&] {
        taken = drop(*listRowsMimeData(drag.offered().back()), c.point());
        // The rows move once the drag has ended.
        EXPECT_EQ(form->rows().track(1).location(), "/m/1.mp3");
      };
      press(rowCenter(1));
      moveHolding(rowCenter(1) + QPoint(30, 0));
      moveHolding(rowCenter(1), Qt::NoButton);
      ASSERT_EQ(drag.offered().back(), (std::vector<std::string>{"/m/1.mp3", "/m/2.mp3"}));
      EXPECT_TRUE(taken);
      EXPECT_EQ(locations(), c.order);
      EXPECT_EQ(statuses(), std::vector<TRowStatus>(6, rsUntouched));
      // The moved rows stay selected, wherever they went.
      std::vector<bool> selected;
      for (const std::string& at : c.order) selected.push_back(at == "/m/1" || at == "/m/2");
      EXPECT_EQ(selectedFlags(), selected);
      EXPECT_TRUE(form->isEnabled());
      if (c.order == unmoved) {
        // Nothing moved: nothing to undo, and the list stays as saved as it was.
        EXPECT_FALSE(form->history().canUndo());
        EXPECT_TRUE(form->state().ListSaved);
        continue;
      }
      EXPECT_EQ(form->history().undoName(), "Move rows");
      EXPECT_FALSE(form->state().ListSaved);
      // One undo has to bring back both rows and the saved state, and leave nothing further to
      // undo, which proves the two rows moved as a single step.
      QTest::keySequence(form->listView()->currentView(), QKeySequence(QStringLiteral("Ctrl+Z")));
      EXPECT_EQ(locations(), unmoved);
      EXPECT_TRUE(form->state().ListSaved);
      EXPECT_FALSE(form->history().canUndo());
    }
  }
  // The callback refers to variables of the loop body that no longer exist, while the driver
  // belongs to the fixture and outlives them.
  drag.whileDragging = nullptr;
}

TEST_F(DragOutTest, APressOnAColumnHeadingStartsNoDrag) {
  addRows({"/m/b.mp3", "/m/a.mp3", "/m/c.mp3"});
  // A click on a row leaves the gesture's point where the button went down.
  press(rowCenter(1));
  release(rowCenter(1));
  ASSERT_EQ(selectedFlags(), (std::vector<bool>{false, true, false}));
  auto* report = qobject_cast<QTreeView*>(form->listView()->currentView());
  ASSERT_NE(report, nullptr);
  // The heading is a widget of its own beside the rows' viewport, so the fixture's mouse helpers
  // do not reach it and the events are sent to it directly.
  QWidget* heading = report->header()->viewport();
  const QPoint onName(report->header()->sectionViewportPosition(0) + 10, heading->height() / 2);
  const auto headingMouse = [&](QEvent::Type type, Qt::MouseButton button, Qt::MouseButtons held,
                                QPoint at) {
    QMouseEvent event(type, QPointF(at), QPointF(heading->mapToGlobal(at)), button, held,
                      Qt::NoModifier);
    QApplication::sendEvent(heading, &event);
  };
  // Pressed on the heading and pulled down over the rows, then let go there: the mouse stays
  // the heading's, as the desktop keeps it with the widget it was pressed on.
  headingMouse(QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, onName);
  // The pull goes past twenty pixels while a point from the earlier click is still set, so a drag
  // would start here if moves on the heading counted as moves on the rows.
  for (int y : {10, 30, 60}) {
    headingMouse(QEvent::MouseMove, Qt::NoButton, Qt::LeftButton, onName + QPoint(0, y));
  }
  headingMouse(QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton, onName + QPoint(0, 60));
  EXPECT_EQ(drags(), 0u);
  EXPECT_FALSE(form->history().canUndo());
  // A click on it sorts, and drags nothing either.
  QTest::mouseClick(heading, Qt::LeftButton, Qt::NoModifier, onName);
  EXPECT_EQ(drags(), 0u);
  // Sorting by name turns b, a, c into a, b, c, so the selected row a.mp3 goes from place 1 to
  // place 0.
  EXPECT_EQ(form->rows().track(0).location(), "/m/a.mp3");
  // The selected row went along; the heading selects nothing.
  EXPECT_EQ(selectedFlags(), (std::vector<bool>{true, false, false}));
}

}  // namespace
}  // namespace tunevine
