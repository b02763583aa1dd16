// The window's own commands through real mouse and key events: the click that makes the
// list unsaved, the views, play, double-click and help.
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QContextMenuEvent>
#include <QTest>

#include "gui/app/command_wiring.h"
#include "support/form_fixture.h"

namespace tunevine {
namespace {

class WindowTest : public testing::TFormTest {};

TEST_F(WindowTest, StartsInReportViewWithTheWindowsLayout) {
  EXPECT_EQ(form->windowTitle(), "Tunevine Version 0.41b");
  EXPECT_EQ(form->size(), QSize(750, 549));
  EXPECT_EQ(form->listView()->objectName(), "ListView1");
  EXPECT_EQ(form->listView()->viewStyle(), TViewStyle::vsReport);
  EXPECT_EQ(form->centralWidget(), form->listView());
}

TEST_F(WindowTest, OnlyAMouseClickOnTheListMakesItUnsaved) {
  addRows({"/music/a.mp3", "/music/b.mp3"});
  // Commands from menus and shortcuts leave it saved.
  QAbstractItemView* view = form->listView()->currentView();
  view->setFocus();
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
    if (!form->state().ListSaved) dialogs.then(TButton::no);
    trigger("Newlist1");  // empties the list, which then counts as saved
    addRows({"/music/a.mp3", "/music/b.mp3"});
    ASSERT_TRUE(form->state().ListSaved);
    QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, c.point);
    EXPECT_FALSE(form->state().ListSaved);
    EXPECT_EQ(form->state().MouseDownX, c.point.x());
    EXPECT_EQ(form->state().MouseDownY, c.point.y());
  }
}

TEST_F(WindowTest, RightButtonRecordsThePointAndOpensTheContextMenu) {
  addRows({"/m/0.mp3", "/m/1.mp3"});
  QWidget* viewport = form->listView()->currentView()->viewport();
  const QPoint at = rowCenter(1);
  QTest::mousePress(viewport, Qt::RightButton, Qt::NoModifier, at);
  QTest::mouseRelease(viewport, Qt::RightButton, Qt::NoModifier, at);
  EXPECT_EQ(form->state().MouseDownX, at.x());
  EXPECT_EQ(form->state().MouseDownY, at.y());
  EXPECT_TRUE(form->state().ListSaved);

  QContextMenuEvent menuEvent(QContextMenuEvent::Mouse, at, viewport->mapToGlobal(at));
  QApplication::sendEvent(viewport, &menuEvent);
  EXPECT_TRUE(form->popupMenu()->isVisible());
  form->popupMenu()->close();
}

TEST_F(WindowTest, ClickingACheckBoxChecksTheRow) {
  addRows({"/m/0.mp3", "/m/1.mp3"});
  for (const char* item : {"Report1", "Icon1", "List1", "SmallIcon1"}) {
    SCOPED_TRACE(item);
    trigger(item);
    QAbstractItemView* view = form->listView()->currentView();
    const QRect cell = view->visualRect(form->model()->index(1, 0));
    // The indicator sits at the left of the cell, centred on it vertically.
    const QPoint box(cell.left() + 10, cell.center().y());
    const bool before = form->rows().Row(1).Checked;
    QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, box);
    EXPECT_NE(form->rows().Row(1).Checked, before);
    EXPECT_FALSE(form->rows().Row(0).Checked);
  }
}

TEST_F(WindowTest, MarkingShortcutsChangeTheMarksAndTheSelectionFollows) {
  addRows({"/m/0.mp3", "/m/1.mp3", "/m/2.mp3", "/m/3.mp3"});
  clickRow(1);
  clickRow(2, Qt::ControlModifier);
  ASSERT_EQ(selectedFlags(), (std::vector<bool>{false, true, true, false}));
  form->rows().EditRow(3, [](TPlaylistRow& row) { row.Checked = true; });
  form->rows().EditRow(2, [](TPlaylistRow& row) { row.Cut = true; });
  const bool savedBefore = form->state().ListSaved;

  struct TStep {
    const char* keys;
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
    QTest::keySequence(view, QKeySequence(QString::fromLatin1(step.keys)));
    EXPECT_EQ(selectedFlags(), step.selected);
    EXPECT_EQ(checkedFlags(), step.checked);
    EXPECT_EQ(cutFlags(), step.cut);
    // What the views show is what the rows say.
    for (int r = 0; r < 4; ++r) {
      EXPECT_EQ(form->selectionModel()->isRowSelected(r),
                step.selected[static_cast<std::size_t>(r)])
          << r;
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
  form->rows().EditRow(1, [](TPlaylistRow& row) { row.Checked = true; });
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
    EXPECT_EQ(shown->selectionModel(), form->selectionModel());
    EXPECT_EQ(selectedFlags(), (std::vector<bool>{true, false, true}));
    EXPECT_EQ(checkedFlags(), (std::vector<bool>{false, true, false}));
    EXPECT_EQ(form->rows().FocusedIndex(), std::optional<std::size_t>(2));
    EXPECT_EQ(shown->currentIndex().row(), 2);
    for (const char* item : {"Icon1", "List1", "Report1", "SmallIcon1"}) {
      EXPECT_EQ(form->action(item)->isChecked(), std::string_view(item) == v.item) << item;
    }
  }
  // The context menu's view items run the same items.
  form->popupMenu()->findChild<QAction*>("List3")->trigger();
  EXPECT_EQ(form->listView()->viewStyle(), TViewStyle::vsList);
  EXPECT_TRUE(form->action("List1")->isChecked());
  // A selection made in another view is the rows' selection too.
  clickRow(1);
  EXPECT_EQ(selectedFlags(), (std::vector<bool>{false, true, false}));
}

TEST_F(WindowTest, ViewsShowTheMarksOfArrivingRowsAndOfRowsLeftByAOnePassDelete) {
  std::vector<TPlaylistRow> arriving;
  for (int i = 0; i < 6; ++i) {
    TPlaylistRow::TSubItems subItems{};
    const std::string location = "/m/" + std::to_string(i) + ".mp3";
    subItems[kLocationSubItem] = location;
    arriving.emplace_back(std::to_string(i) + ".mp3", subItems, rsUntouched);
    arriving.back().Selected = i % 2 == 1;
  }
  form->rows().AppendMany(std::move(arriving));
  auto shownSelection = [&] {
    std::vector<bool> shown;
    for (int r = 0; r < form->model()->rowCount(); ++r) {
      shown.push_back(form->selectionModel()->isRowSelected(r));
    }
    return shown;
  };
  EXPECT_EQ(shownSelection(), (std::vector<bool>{false, true, false, true, false, true}));

  clickRow(3, Qt::ControlModifier);  // deselects row 3 and makes it the focused row
  ASSERT_EQ(form->rows().FocusedIndex(), std::optional<std::size_t>(3));
  form->rows().DeleteIf([](const TPlaylistRow& row) { return row.Caption() < "3"; });
  // Rows 3, 4 and 5 stay with their marks; the focus moves with row 3.
  EXPECT_EQ(selectedFlags(), (std::vector<bool>{false, false, true}));
  EXPECT_EQ(shownSelection(), selectedFlags());
  EXPECT_EQ(form->rows().FocusedIndex(), std::optional<std::size_t>(0));
  EXPECT_EQ(form->selectionModel()->currentIndex().row(), 0);
}

TEST_F(WindowTest, PlayOpensTheFocusedRowWhileAnyRowIsSelected) {
  addRows({"/m/0.mp3", "/m/1.mp3", "/m/gone.mp3"});
  trigger("Playmusicfile1");  // nothing selected, nothing focused
  clickRow(0);
  clickRow(2, Qt::ControlModifier);
  clickRow(2, Qt::ControlModifier);  // focus stays on the row, which is no longer selected
  ASSERT_EQ(selectedFlags(), (std::vector<bool>{true, false, false}));
  QTest::keySequence(form->listView()->currentView(), QKeySequence("Ctrl+P"));
  EXPECT_EQ(opener.opened(), std::vector<std::string>{"/m/gone.mp3"});

  opener.clear();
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
    QTest::mouseDClick(viewport, Qt::LeftButton, Qt::NoModifier,
                       QPoint(viewport->width() - 3, viewport->height() - 3));
    EXPECT_TRUE(opener.opened().empty());
  }
}

TEST_F(WindowTest, AboutOpensTheHelpFileByItsBareName) {
  trigger("About1");
  EXPECT_EQ(opener.opened(), std::vector<std::string>{"Tunevine Help.chm"});
}

TEST_F(WindowTest, PendingCommandsChangeNothingYet) {
  if (pendingCommands().empty()) GTEST_SKIP() << "every command is built";
  addRows({"/m/0.mp3"});
  clickRow(0);
  const std::vector<bool> selected = selectedFlags();
  forEachCommandItem(mainMenuTable(), [&](const TMenuItemSpec& item) {
    const TPendingCommand* mark = pendingMark(pendingCommands(), item.handler);
    if (!mark) return;
    SCOPED_TRACE(std::string(item.name));
    if (!mark->shownEnabled) {
      EXPECT_FALSE(form->action(item.name)->isEnabled());
      return;
    }
    trigger(item.name);
    EXPECT_EQ(form->rows().Count(), 1u);
    EXPECT_EQ(selectedFlags(), selected);
  });
  EXPECT_TRUE(dialogs.asked().empty());
}

}  // namespace
}  // namespace tunevine
