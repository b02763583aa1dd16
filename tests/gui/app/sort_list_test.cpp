// "Sort list..." in the window, with the keys dialog answered by script: the rows take the
// keys' order in one layout change, and marks, selection and focus stay with their rows in
// every view.
#include <gtest/gtest.h>

#include <QAbstractItemModelTester>
#include <QAbstractItemView>
#include <QHeaderView>
#include <QSignalSpy>
#include <QTest>
#include <QTreeView>

#include "support/form_fixture.h"

namespace tunevine {
namespace {

class SortListTest : public testing::TFormTest {
 protected:
  std::vector<std::string> captions() const {
    std::vector<std::string> out;
    for (const TPlaylistRow& row : form->rows().All()) out.emplace_back(row.Caption());
    return out;
  }
};

TEST_F(SortListTest, TheDialogsKeysOrderTheRowsWhoseMarksSelectionAndFocusGoWithThem) {
  addRows({"/m/c.mp3", "/m/a.mp3", "/m/d.mp3", "/m/b.mp3"});
  clickRow(0);
  clickRow(2, Qt::ControlModifier);  // c and d selected, the focus on d
  form->rows().EditRow(1, [](TPlaylistRow& row) { row.Checked = true; });
  form->rows().EditRow(3, [](TPlaylistRow& row) {
    row.Cut = true;
    row.ImageIndex = rsMoved;
  });
  QAbstractItemModelTester tester(form->model(),
                                  QAbstractItemModelTester::FailureReportingMode::Fatal);
  QSignalSpy layoutChanged(form->model(), &QAbstractItemModel::layoutChanged);
  QSignalSpy reset(form->model(), &QAbstractItemModel::modelReset);
  QSignalSpy dataChanged(form->model(), &QAbstractItemModel::dataChanged);
  QSignalSpy selectionChanged(form->selectionModel(), &QItemSelectionModel::selectionChanged);

  sortDialog.then({{TSortColumn::fileName, false}});
  trigger("Sortlist1");

  EXPECT_EQ(sortDialog.shown(), (std::vector<std::vector<TSortKey>>{{{TSortColumn::fileName}}}));
  EXPECT_EQ(captions(), (std::vector<std::string>{"a.mp3", "b.mp3", "c.mp3", "d.mp3"}));
  EXPECT_EQ(checkedFlags(), (std::vector<bool>{true, false, false, false}));
  EXPECT_EQ(cutFlags(), (std::vector<bool>{false, true, false, false}));
  EXPECT_EQ(form->rows().Row(1).ImageIndex, rsMoved);
  EXPECT_EQ(selectedFlags(), (std::vector<bool>{false, false, true, true}));
  EXPECT_EQ(form->rows().FocusedIndex(), std::optional<std::size_t>(3));
  EXPECT_FALSE(form->state().ListSaved);
  // One layout change, no reset and no row-by-row signal; the selection is the rows' marks,
  // which moved with them, so no selection change is told either.
  EXPECT_EQ(layoutChanged.size(), 1);
  EXPECT_EQ(reset.size(), 0);
  EXPECT_EQ(dataChanged.size(), 0);
  EXPECT_EQ(selectionChanged.size(), 0);

  for (const char* item : {"Icon1", "List1", "SmallIcon1", "Report1"}) {
    SCOPED_TRACE(item);
    trigger(item);
    EXPECT_EQ(paintedSelection(), selectedFlags());
    EXPECT_EQ(form->listView()->currentView()->currentIndex().row(), 3);
  }
  // The user goes on from there: a click selects the row under it, and only that one.
  clickRow(0);
  EXPECT_EQ(selectedFlags(), (std::vector<bool>{true, false, false, false}));
  EXPECT_EQ(paintedSelection(), selectedFlags());
}

TEST_F(SortListTest, ScatteredSelectionsOfALongListMoveWithTheirRows) {
  // Rows named in reverse order (names of four digits each), every third selected: sorting by
  // name turns the order round, so the selection comes out in hundreds of pieces, all
  // elsewhere, and the views paint each page of it as the marks say.
  for (const int count : {600, 1200}) {
    SCOPED_TRACE(count);
    std::vector<std::string> locations;
    for (int i = 0; i < count; ++i) locations.push_back("/m/" + std::to_string(3000 - i) + ".mp3");
    form->rows().Clear();
    addRows(locations);
    form->rows().EditAll([i = 0](TPlaylistRow& row) mutable { row.Selected = i++ % 3 == 0; });
    form->selectionModel()->setCurrentIndex(form->model()->index(4, 0),
                                            QItemSelectionModel::NoUpdate);
    ASSERT_EQ(form->rows().FocusedIndex(), std::optional<std::size_t>(4));

    sortDialog.then({{TSortColumn::fileName, false}});
    trigger("Sortlist1");

    std::vector<bool> expected(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) expected[static_cast<std::size_t>(count - 1 - i)] = i % 3 == 0;
    EXPECT_EQ(selectedFlags(), expected);
    EXPECT_EQ(paintedSelection(), expected);
    const auto focused = static_cast<std::size_t>(count - 1 - 4);
    EXPECT_EQ(form->rows().FocusedIndex(), std::optional<std::size_t>(focused));
    EXPECT_EQ(form->rows().Row(focused).Caption(), "2996.mp3");
    EXPECT_EQ(form->selectionModel()->currentIndex().row(), static_cast<int>(focused));
  }
}

TEST_F(SortListTest, TheLastKeysAreOfferedAgainAndCancelChangesNothing) {
  addRows({"/m/b.mp3", "/m/a.mp3"});
  sortDialog.thenCancel();
  trigger("Sortlist1");
  EXPECT_EQ(captions(), (std::vector<std::string>{"b.mp3", "a.mp3"}));
  EXPECT_TRUE(form->state().ListSaved);

  const std::vector<TSortKey> keys = {{TSortColumn::artist, true}, {TSortColumn::year, false}};
  sortDialog.then(keys).thenCancel();
  trigger("Sortlist1");
  trigger("Sortlist1");
  ASSERT_EQ(sortDialog.shown().size(), 3u);
  // A cancelled dialog keeps the keys it was shown; the ones taken by OK come back.
  EXPECT_EQ(sortDialog.shown()[1], (std::vector<TSortKey>{{TSortColumn::fileName, false}}));
  EXPECT_EQ(sortDialog.shown()[2], keys);
}

TEST_F(SortListTest, AClickOnAColumnHeaderSortsNothing) {
  addRows({"/m/b.mp3", "/m/c.mp3", "/m/a.mp3"});
  auto* report = qobject_cast<QTreeView*>(form->listView()->currentView());
  ASSERT_NE(report, nullptr);
  QHeaderView* header = report->header();
  for (int column : {0, 9}) {
    const QPoint at(header->sectionViewportPosition(column) + 5, header->height() / 2);
    QTest::mouseClick(header->viewport(), Qt::LeftButton, Qt::NoModifier, at);
    QTest::mouseClick(header->viewport(), Qt::LeftButton, Qt::NoModifier, at);
  }
  EXPECT_EQ(captions(), (std::vector<std::string>{"b.mp3", "c.mp3", "a.mp3"}));
  EXPECT_FALSE(header->isSortIndicatorShown());
  EXPECT_TRUE(form->state().ListSaved);
}

}  // namespace
}  // namespace tunevine
