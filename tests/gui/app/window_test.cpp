// The window's own commands through real mouse and key events: the click that makes the
// list unsaved, the views, play, double-click and help.
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QContextMenuEvent>
#include <QMenuBar>
#include <QStatusBar>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QStyledItemDelegate>
#include <QTest>
#include <QToolButton>
#include <algorithm>

#include "gui/app/command_wiring.h"
#include "support/form_fixture.h"
#include "support/track_edits.h"

namespace tunevine {
namespace {

// Sends mouse and key events to the main window and compares three things: the marks stored in the
// rows, the state of the model and selection, and what the current view paints. The geometry
// helpers rebuild the style option of an item and ask the style where its check box, icon and text
// lie, which gives the tests points to click and rectangles to compare. Four views share the rows
// and one selection model, so a test has to fetch currentView() again after switching. Opened
// files and message boxes are recorded by the fixture, and answers are queued before the command
// that needs them.
class WindowTest : public testing::TFormTest {};

// The style option an item is painted with, built as the view and its delegate build it.
struct TViewAccess : QAbstractItemView {
  using QAbstractItemView::initViewItemOption;
};
// The using-declaration makes a protected member nameable from outside. Its address still has the
// type of a member of the base class, so it can be called on a delegate that is not a
// TDelegateAccess, and no object of this type is needed.
struct TDelegateAccess : QStyledItemDelegate {
  using QStyledItemDelegate::initStyleOption;
};
// The order matters: the view fills in the general settings, then the item's rectangle is set, and
// last the delegate adds what depends on the index, such as text, icon and check state. Without
// that last step the style would not know that the item has a check box or a text to leave room
// for.
QStyleOptionViewItem paintOption(QAbstractItemView* view, const QModelIndex& index) {
  QStyleOptionViewItem option;
  (view->*&TViewAccess::initViewItemOption)(&option);
  option.rect = view->visualRect(index);
  auto* delegate = qobject_cast<QStyledItemDelegate*>(view->itemDelegateForIndex(index));
  EXPECT_NE(delegate, nullptr);
  // The check above does not stop the function, because a fatal one is possible only in functions
  // returning void. Hence the test for null before the call.
  if (delegate) (delegate->*&TDelegateAccess::initStyleOption)(&option, index);
  return option;
}

// Where the view paints a part of an item.
QRect partOf(QAbstractItemView* view, const QModelIndex& index, QStyle::SubElement part) {
  // The item rectangle is in viewport coordinates, so the part returned is too, and its centre can
  // be clicked without conversion.
  const QStyleOptionViewItem option = paintOption(view, index);
  return view->style()->subElementRect(part, &option, view);
}
QRect textRectOf(QAbstractItemView* view, const QModelIndex& index) {
  return partOf(view, index, QStyle::SE_ItemViewItemText);
}
QRect checkRectOf(QAbstractItemView* view, const QModelIndex& index) {
  return partOf(view, index, QStyle::SE_ItemViewItemCheckIndicator);
}

// How far apart two rectangles are (0 when they touch or overlap).
int gapBetween(const QRect& a, const QRect& b) {
  // QRect::right() is the last column inside the rectangle, hence the extra 1. With a covering
  // columns 0 to 9 and b starting at 10, the gap is 10 - 9 - 1 = 0; with b starting at 14 it is 4.
  // When they overlap on this axis both differences are negative and the 0 wins.
  const int dx = std::max({0, a.left() - b.right() - 1, b.left() - a.right() - 1});
  const int dy = std::max({0, a.top() - b.bottom() - 1, b.top() - a.bottom() - 1});
  // The larger of the two axes counts: 4 columns and 7 rows apart gives 7. The result is 0 only if
  // the rectangles touch or overlap on both axes.
  return std::max(dx, dy);
}

TEST_F(WindowTest, StartsInReportViewWithTheWindowsLayout) {
  EXPECT_EQ(form->windowTitle().toStdString(), "Tunevine Version 0.41b");
  EXPECT_EQ(form->size(), QSize(750, 549));
  // No mouse-down yet: the point starts at the origin, and arms no drag.
  EXPECT_EQ(form->mouseDown().MouseDownX, 0);
  EXPECT_EQ(form->mouseDown().MouseDownY, 0);
  EXPECT_EQ(form->listView()->objectName().toStdString(), "ListView1");
  EXPECT_EQ(form->listView()->viewStyle(), TViewStyle::vsReport);
  // The filter box above the list, the list filling the rest.
  EXPECT_EQ(form->listView()->parentWidget(), form->centralWidget());
  // Both widgets have the same parent, so their geometries use the same coordinates and can be
  // compared below.
  EXPECT_EQ(form->filterBox()->parentWidget(), form->centralWidget());
  EXPECT_LT(form->filterBox()->geometry().bottom(), form->listView()->geometry().top());
}

// A click records where it was and points at rows; like the selection and the arrow keys it
// changes nothing a save writes, so a saved list stays saved.
TEST_F(WindowTest, AClickRecordsItsPointAndLeavesTheListAsSavedAsItWas) {
  addRows({"/music/a.mp3", "/music/b.mp3"});
  QAbstractItemView* view = form->listView()->currentView();
  view->setFocus();
  // Selecting everything and moving the current row are tried first, so that the saved state is
  // checked after key input as well as after clicks.
  QTest::keyClick(view, Qt::Key_A, Qt::ControlModifier);
  QTest::keyClick(view, Qt::Key_Down);
  EXPECT_TRUE(form->state().ListSaved);

  struct TCase {
    const char* where;
    QPoint point;
  };
  const TCase cases[] = {
      {"on a row", rowCenter(1)},
      {"below the last row", QPoint(10, view->viewport()->height() - 5)},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.where);
    QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, c.point);
    EXPECT_TRUE(form->state().ListSaved);
    EXPECT_FALSE(form->isWindowModified());
    // The point is kept in viewport coordinates, exactly as clicked. The two cases use different
    // points, so a value left from the first would fail the second.
    EXPECT_EQ(form->mouseDown().MouseDownX, c.point.x());
    EXPECT_EQ(form->mouseDown().MouseDownY, c.point.y());
  }
}

TEST_F(WindowTest, RightButtonRecordsThePointAndOpensTheContextMenu) {
  addRows({"/m/0.mp3", "/m/1.mp3"});
  QWidget* viewport = form->listView()->currentView()->viewport();
  const QPoint at = rowCenter(1);
  QTest::mousePress(viewport, Qt::RightButton, Qt::NoModifier, at);
  QTest::mouseRelease(viewport, Qt::RightButton, Qt::NoModifier, at);
  EXPECT_EQ(form->mouseDown().MouseDownX, at.x());
  EXPECT_EQ(form->mouseDown().MouseDownY, at.y());
  EXPECT_TRUE(form->state().ListSaved);

  // The simulated press and release do not produce a context menu event, so it is sent separately.
  // It needs the point both in the viewport and on the screen.
  QContextMenuEvent menuEvent(QContextMenuEvent::Mouse, at, viewport->mapToGlobal(at));
  QApplication::sendEvent(viewport, &menuEvent);
  EXPECT_TRUE(form->popupMenu()->isVisible());
  // The menu opens without blocking and would otherwise stay open after the test.
  form->popupMenu()->close();
}

TEST_F(WindowTest, ClickingACheckBoxChecksTheRow) {
  addRows({"/m/0.mp3", "/m/1.mp3"});
  for (const char* item : {"Report1", "Icon1", "List1", "SmallIcon1"}) {
    SCOPED_TRACE(item);
    trigger(item);
    QAbstractItemView* view = form->listView()->currentView();
    // Taken after the switch, because the box lies elsewhere in each view.
    const QPoint box = checkRectOf(view, form->model()->index(1, 0)).center();
    const bool before = form->rows().track(1).checked();
    QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, box);
    // The mark carries over from view to view, so the four clicks turn it on, off, on and off
    // again. That is why the state before the click is compared and not a fixed value.
    EXPECT_NE(form->rows().track(1).checked(), before);
    EXPECT_FALSE(form->rows().track(0).checked());
  }
}

TEST_F(WindowTest, MarkingShortcutsChangeTheMarksAndTheSelectionFollows) {
  addRows({"/m/0.mp3", "/m/1.mp3", "/m/2.mp3", "/m/3.mp3"});
  clickRow(1);
  clickRow(2, Qt::ControlModifier);
  ASSERT_EQ(selectedFlags(), (std::vector<bool>{false, true, true, false}));
  // The starting marks are mixed on purpose. Row 3 is checked but not selected, which separates
  // commands for checked rows from those for selected rows. Row 2 is selected and already removed,
  // which separates toggling a mark from setting it.
  testing::changeTrack(form->rows(), 3, [](TTrack& row) { row.setChecked(true); });
  testing::changeTrack(form->rows(), 2, [](TTrack& row) { row.setRemoved(true); });
  // Read after the marks above are set, so the comparison at the end judges only the shortcuts.
  const bool savedBefore = form->state().ListSaved;

  struct TStep {
    const char* keys;
    // One flag per row, from 0 to 3; cut is the removed mark. Ctrl+E toggles it on the selected
    // rows 1 and 2: row 1 gains it and row 2 loses the one it started with. Ctrl+Alt+E does the
    // same for the checked row 3. Ctrl+Alt+T inverts the checks, 0111 to 1000, and Ctrl+Alt+F then
    // turns the checked row 0 into the selected one and clears its check.
    std::vector<bool> selected, checked, cut;
  };
  // Each step starts where the one before it ended.
  const TStep steps[] = {
      {"Ctrl+E", {0, 1, 1, 0}, {0, 0, 0, 1}, {0, 1, 0, 0}},
      {"Ctrl+Alt+E", {0, 1, 1, 0}, {0, 0, 0, 1}, {0, 1, 0, 1}},
      {"Ctrl+F", {0, 0, 0, 0}, {0, 1, 1, 1}, {0, 1, 0, 1}},
      {"Ctrl+T", {1, 1, 1, 1}, {0, 1, 1, 1}, {0, 1, 0, 1}},
      {"Ctrl+G", {0, 0, 0, 0}, {0, 1, 1, 1}, {0, 1, 0, 1}},
      {"Ctrl+Alt+T", {0, 0, 0, 0}, {1, 0, 0, 0}, {0, 1, 0, 1}},
      {"Ctrl+Alt+F", {1, 0, 0, 0}, {0, 0, 0, 0}, {0, 1, 0, 1}},
      {"Ctrl+Alt+A", {1, 0, 0, 0}, {1, 1, 1, 1}, {0, 1, 0, 1}},
      {"Ctrl+Alt+G", {1, 0, 0, 0}, {0, 0, 0, 0}, {0, 1, 0, 1}},
      {"Ctrl+A", {1, 1, 1, 1}, {0, 0, 0, 0}, {0, 1, 0, 1}},
  };
  QAbstractItemView* view = form->listView()->currentView();
  for (const TStep& step : steps) {
    SCOPED_TRACE(step.keys);
    // The keys go to the view, which has to let them through to the window's commands, Ctrl+A
    // included.
    QTest::keySequence(view, QKeySequence(QString::fromLatin1(step.keys)));
    EXPECT_EQ(selectedFlags(), step.selected);
    EXPECT_EQ(checkedFlags(), step.checked);
    EXPECT_EQ(cutFlags(), step.cut);
    // What the views show is what the rows say.
    EXPECT_EQ(paintedSelection(), step.selected);
    for (int r = 0; r < 4; ++r) {
      EXPECT_EQ(form->model()->index(r, 0).data(Qt::CheckStateRole).toInt() == Qt::Checked,
                step.checked[static_cast<std::size_t>(r)])
          << r;
    }
  }
  EXPECT_EQ(form->state().ListSaved, savedBefore);
}

TEST_F(WindowTest, ViewSwitchKeepsSelectionChecksAndFocus) {
  addRows({"/m/0.mp3", "/m/1.mp3", "/m/2.mp3"});
  clickRow(0);
  clickRow(2, Qt::ControlModifier);
  testing::changeTrack(form->rows(), 1, [](TTrack& row) { row.setChecked(true); });
  // The window starts in the report view, so with that one last in the table each trigger is a
  // real change of view.
  const struct {
    const char* item;
    TViewStyle style;
    QSize iconSize;
  } views[] = {
      {"Icon1", TViewStyle::vsIcon, QSize(23, 30)},
      {"List1", TViewStyle::vsList, QSize(16, 16)},
      {"SmallIcon1", TViewStyle::vsSmallIcon, QSize(16, 16)},
      {"Report1", TViewStyle::vsReport, QSize(16, 16)},
  };
  for (const auto& v : views) {
    SCOPED_TRACE(v.item);
    trigger(v.item);
    QAbstractItemView* shown = form->listView()->currentView();
    EXPECT_EQ(form->listView()->viewStyle(), v.style);
    EXPECT_TRUE(shown->isVisible());
    EXPECT_EQ(shown->iconSize(), v.iconSize);
    // Sharing one selection model is what lets the selection and the current row survive the
    // switch without being copied.
    EXPECT_EQ(shown->selectionModel(), form->selectionModel());
    EXPECT_EQ(selectedFlags(), (std::vector<bool>{true, false, true}));
    EXPECT_EQ(checkedFlags(), (std::vector<bool>{false, true, false}));
    // Row 2 was clicked last, so it holds the focus although row 0 is selected too.
    EXPECT_EQ(form->rows().focusedIndex(), std::optional<std::size_t>(2));
    EXPECT_EQ(shown->currentIndex().row(), 2);
    // Exactly one of the four items may be checked, the one just chosen.
    for (const char* item : {"Icon1", "List1", "Report1", "SmallIcon1"}) {
      EXPECT_EQ(form->action(item)->isChecked(), std::string_view(item) == v.item) << item;
    }
  }
  // The context menu's view items run the same items.
  form->popupMenu()->findChild<QAction*>(QStringLiteral("List3"))->trigger();
  EXPECT_EQ(form->listView()->viewStyle(), TViewStyle::vsList);
  EXPECT_TRUE(form->action("List1")->isChecked());
  // A selection made in another view is the rows' selection too.
  clickRow(1);
  EXPECT_EQ(selectedFlags(), (std::vector<bool>{false, true, false}));
}

TEST_F(WindowTest, ViewsShowTheMarksOfArrivingRowsAndOfRowsLeftByAOnePassDelete) {
  std::vector<TTrack> arriving;
  for (int i = 0; i < 6; ++i) {
    TFieldTexts subItems{};
    const std::string location = "/m/" + std::to_string(i) + ".mp3";
    subItems[TField::location] = location;
    arriving.emplace_back(testing::named(std::to_string(i) + ".mp3", subItems), rsUntouched);
    // Rows 1, 3 and 5 are selected before they reach the list, so the views have to take the
    // selection from the rows, not from a click.
    arriving.back().setSelected(i % 2 == 1);
  }
  form->rows().appendMany(std::move(arriving));
  EXPECT_EQ(paintedSelection(), (std::vector<bool>{false, true, false, true, false, true}));

  clickRow(3, Qt::ControlModifier);  // deselects row 3 and makes it the focused row
  ASSERT_EQ(form->rows().focusedIndex(), std::optional<std::size_t>(3));
  // The names are compared as text: "0.mp3" to "2.mp3" sort before "3", while "3.mp3" is longer
  // than "3" and sorts after it, so it stays.
  form->rows().removeIf([](const TTrack& row) { return row.fileName() < "3"; });
  // Rows 3, 4 and 5 stay with their marks; the focus moves with row 3.
  EXPECT_EQ(selectedFlags(), (std::vector<bool>{false, false, true}));
  // Of the selected rows 1 and 5 only row 5 is left, now at index 2. Row 3 has moved to index 0
  // and takes the focus with it, in the rows and in the selection model alike.
  EXPECT_EQ(paintedSelection(), selectedFlags());
  EXPECT_EQ(form->rows().focusedIndex(), std::optional<std::size_t>(0));
  EXPECT_EQ(form->selectionModel()->currentIndex().row(), 0);
}

TEST_F(WindowTest, ListHasTheKeyboardFocusAtStartAndAfterOpen) {
  EXPECT_EQ(QApplication::focusWidget(), form->listView()->currentView());

  const std::string list = dir.file("three.m3u");
  testing::writeFile(list,
                     "#EXTM3U\r\n#EXTINF:1,A - a\r\n/m/a.mp3\r\n#EXTINF:2,B - b\r\n/m/b.mp3\r\n"
                     "#EXTINF:3,C - c\r\n/m/c.mp3\r\n");
  // The focus was elsewhere in the window when the command began.
  form->menuBar()->setFocus();
  dialogs.then(std::vector<std::string>{list});
  trigger("Open1");
  ASSERT_EQ(form->rows().count(), 3u);
  QAbstractItemView* view = form->listView()->currentView();
  EXPECT_EQ(QApplication::focusWidget(), view);
  // The first row is the current one, so the arrow keys work at once.
  EXPECT_EQ(view->currentIndex().row(), 0);
  // Sent to whichever widget has the focus, as a real key would be. From row 0 it moves to row 1,
  // which becomes the only selected row.
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
  EXPECT_EQ(form->rows().focusedIndex(), std::optional<std::size_t>(1));
  EXPECT_EQ(selectedFlags(), (std::vector<bool>{false, true, false}));
}

TEST_F(WindowTest, HintsShowAsToolTipsOnlyNeverInTheStatusBar) {
  QStatusBar* bar = form->statusBar();
  ASSERT_NE(bar, nullptr);
  // Hovering over an item of a menu shows what the item tells the status bar.
  for (QAction* item : form->findChildren<QAction*>()) {
    // Sends the window the same status tip event as hovering would, without opening the menus.
    item->showStatusText(form.get());
    EXPECT_TRUE(bar->currentMessage().isEmpty()) << item->objectName().toStdString();
  }
  for (QToolButton* button : form->findChildren<QToolButton*>()) {
    // A hidden button cannot be hovered over, so it is passed over.
    if (!button->isVisible()) continue;
    QTest::mouseMove(button);
    QEvent enter(QEvent::Enter);
    QApplication::sendEvent(button, &enter);
    EXPECT_TRUE(bar->currentMessage().isEmpty()) << button->objectName().toStdString();
  }
}

TEST_F(WindowTest, ListViewShowsNamesOfThirtyCharactersWhole) {
  // A short name first: every item takes the size of the first one.
  addRows({"/m/a.mp3", "/m/Track 07 - Some Band Songs.mp3", "/m/b.mp3"});
  // Guards the test data: the width check below means something only while the name really has
  // thirty characters.
  ASSERT_EQ(form->rows().track(1).fileName().size(), 30u);
  trigger("List1");
  QAbstractItemView* view = form->listView()->currentView();
  const QModelIndex name30 = form->model()->index(1, 0);
  // Measured with the view's own font. A narrower text rectangle would cut the name short.
  const int needed = view->fontMetrics().horizontalAdvance(name30.data().toString());
  EXPECT_GE(textRectOf(view, name30).width(), needed);
  // The check box and the icon sit before the text, inside the item.
  const QRect item = view->visualRect(name30);
  EXPECT_TRUE(item.contains(checkRectOf(view, name30)));
  EXPECT_LT(checkRectOf(view, name30).right(), textRectOf(view, name30).left());
  // Neighbouring items do not overlap.
  EXPECT_FALSE(item.intersects(view->visualRect(form->model()->index(0, 0))));
  EXPECT_FALSE(item.intersects(view->visualRect(form->model()->index(2, 0))));
}

TEST_F(WindowTest, IconViewKeepsEachCheckBoxWithItsItem) {
  // Twelve items give each check box several neighbours to be confused with.
  std::vector<std::string> locations;
  for (int i = 0; i < 12; ++i) locations.push_back("/m/song" + std::to_string(i) + ".mp3");
  addRows(locations);
  trigger("Icon1");
  QAbstractItemView* view = form->listView()->currentView();
  auto iconAndText = [&](int row) {
    const QModelIndex index = form->model()->index(row, 0);
    return std::pair{partOf(view, index, QStyle::SE_ItemViewItemDecoration),
                     textRectOf(view, index)};
  };
  for (int r = 0; r < 12; ++r) {
    SCOPED_TRACE(r);
    const QModelIndex index = form->model()->index(r, 0);
    const QRect box = checkRectOf(view, index);
    EXPECT_TRUE(view->visualRect(index).contains(box));
    const auto [icon, text] = iconAndText(r);
    // The box touches its own icon, and every other item's icon and text are clearly
    // farther away.
    const int own = gapBetween(box, icon);
    // The limit for the others grows with the item's own gap: with a gap of 0 they must be more
    // than 4 pixels away, and with the largest allowed gap of 4, more than 12.
    EXPECT_LE(own, 4);
    for (int other = 0; other < 12; ++other) {
      if (other == r) continue;
      const auto [otherIcon, otherText] = iconAndText(other);
      // The nearer of the other item's icon and text decides, so neither may come close to this
      // box.
      EXPECT_GT(std::min(gapBetween(box, otherIcon), gapBetween(box, otherText)), 2 * own + 4)
          << other;
    }
  }
}

TEST_F(WindowTest, PlayOpensTheFocusedRowWhileAnyRowIsSelected) {
  addRows({"/m/0.mp3", "/m/1.mp3", "/m/gone.mp3"});
  trigger("Playmusicfile1");  // nothing selected; the first row is the focused one
  clickRow(0);
  clickRow(2, Qt::ControlModifier);
  // The second Ctrl+click takes row 2 out of the selection but leaves it focused, so the focused
  // row and the selected row 0 now differ.
  clickRow(2, Qt::ControlModifier);  // focus stays on the row, which is no longer selected
  ASSERT_EQ(selectedFlags(), (std::vector<bool>{true, false, false}));
  QTest::keySequence(form->listView()->currentView(), QKeySequence(QStringLiteral("Ctrl+P")));
  // A single entry proves two things: the first trigger, with nothing selected, opened nothing,
  // and Ctrl+P opened the focused row 2 and not the selected row 0.
  EXPECT_EQ(opener.opened(), std::vector<std::string>{"/m/gone.mp3"});

  opener.clear();
  // Row 2 keeps the focus, yet with the selection empty there is nothing to play.
  trigger("Unselectall1");
  trigger("Playmusicfile1");
  EXPECT_TRUE(opener.opened().empty());
}

TEST_F(WindowTest, DoubleClickOpensTheRowUnderTheMouseDownPoint) {
  addRows({"/m/0.mp3", "/m/1.mp3"});
  for (const char* item : {"Report1", "Icon1", "List1", "SmallIcon1"}) {
    SCOPED_TRACE(item);
    trigger(item);
    opener.clear();
    QWidget* viewport = form->listView()->currentView()->viewport();
    QTest::mouseDClick(viewport, Qt::LeftButton, Qt::NoModifier, rowCenter(1));
    EXPECT_EQ(opener.opened(), std::vector<std::string>{"/m/1.mp3"});
    opener.clear();
    // Near the lower right corner, away from both rows. The double-click contains a press of its
    // own, which renews the recorded point; the one left from row 1 would open that row again.
    QTest::mouseDClick(viewport, Qt::LeftButton, Qt::NoModifier,
                       QPoint(viewport->width() - 3, viewport->height() - 3));
    EXPECT_TRUE(opener.opened().empty());
  }
}

TEST_F(WindowTest, PlayDoubleClickAndHelpShowWhyTheDesktopCouldNotOpenTheFile) {
  addRows({"/m/0.mp3", "/m/1.mp3"});
  // Set before any command, so all three attempts to open a file fail with the same reason.
  opener.failWith("no program to open it with was found");
  // One answer for each box: play, double-click and help.
  dialogs.then(TButton::ok).then(TButton::ok).then(TButton::ok);
  clickRow(0);
  trigger("Playmusicfile1");
  QTest::mouseDClick(form->listView()->currentView()->viewport(), Qt::LeftButton, Qt::NoModifier,
                     rowCenter(1));
  trigger("Contents1");
  const std::vector<std::string> texts = dialogs.boxTexts();
  // Fatal, because the lines below index the three texts.
  ASSERT_EQ(texts.size(), 3u);
  EXPECT_EQ(texts[0], "Cannot open \"/m/0.mp3\": no program to open it with was found");
  EXPECT_EQ(texts[1], "Cannot open \"/m/1.mp3\": no program to open it with was found");
  // Searching backwards from position 0 can match only at the start, so this checks a prefix. The
  // folder of the manual varies, which is why only the start and the end of the text are compared.
  EXPECT_EQ(texts[2].rfind("Cannot open \"", 0), 0u) << texts[2];
  EXPECT_NE(texts[2].find("index.html\": no program to open it with was found"), std::string::npos)
      << texts[2];
  for (const auto& asked : dialogs.asked()) EXPECT_EQ(asked.box.caption, "Error");
}

TEST_F(WindowTest, PendingCommandsChangeNothingYet) {
  // An empty table would leave the loop without a single check, so the test reports itself as
  // skipped instead.
  if (pendingCommands().empty()) GTEST_SKIP() << "every command is built";
  addRows({"/m/0.mp3"});
  clickRow(0);
  const std::vector<bool> selected = selectedFlags();
  forEachCommandItem(mainMenuTable(), [&](const TMenuItemSpec& item) {
    // Looks the item up by its handler; null means that the command is not pending, and it is not
    // triggered here.
    const TPendingCommand* mark = pendingMark(pendingCommands(), item.handler);
    if (!mark) return;
    SCOPED_TRACE(std::string(item.name));
    // A pending command shown as disabled is checked for just that. The return leaves only the
    // lambda, so the walk goes on with the next item.
    if (!mark->shownEnabled) {
      EXPECT_FALSE(form->action(item.name)->isEnabled());
      return;
    }
    trigger(item.name);
    EXPECT_EQ(form->rows().count(), 1u);
    EXPECT_EQ(selectedFlags(), selected);
  });
  // Checked once after the walk, so it covers each command triggered in it.
  EXPECT_TRUE(dialogs.asked().empty());
}

}  // namespace
}  // namespace tunevine
