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
#include "support/track_edits.h"

namespace tunevine {
namespace {

class SortListTest : public testing::TFormTest {
 protected:
  std::vector<std::string> captions() const {
    std::vector<std::string> out;
    for (const TTrack& row : form->rows().tracks()) out.emplace_back(row.fileName());
    return out;
  }
};

TEST_F(SortListTest, TheDialogsKeysOrderTheRowsWhoseMarksSelectionAndFocusGoWithThem) {
  addRows({"/m/c.mp3", "/m/a.mp3", "/m/d.mp3", "/m/b.mp3"});
  clickRow(0);
  clickRow(2, Qt::ControlModifier);  // c and d selected, the focus on d
  testing::changeTrack(form->rows(), 1, [](TTrack& row) { row.setChecked(true); });
  testing::changeTrack(form->rows(), 3, [](TTrack& row) {
    row.setRemoved(true);
    row.setStatus(rsMoved);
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
  EXPECT_EQ(form->rows().track(1).status(), rsMoved);
  EXPECT_EQ(selectedFlags(), (std::vector<bool>{false, false, true, true}));
  EXPECT_EQ(form->rows().focusedIndex(), std::optional<std::size_t>(3));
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
    form->rows().clear();
    addRows(locations);
    testing::changeEachTrack(form->rows(),
                             [i = 0](TTrack& row) mutable { row.setSelected(i++ % 3 == 0); });
    form->selectionModel()->setCurrentIndex(form->model()->index(4, 0),
                                            QItemSelectionModel::NoUpdate);
    ASSERT_EQ(form->rows().focusedIndex(), std::optional<std::size_t>(4));

    sortDialog.then({{TSortColumn::fileName, false}});
    trigger("Sortlist1");

    std::vector<bool> expected(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) expected[static_cast<std::size_t>(count - 1 - i)] = i % 3 == 0;
    EXPECT_EQ(selectedFlags(), expected);
    EXPECT_EQ(paintedSelection(), expected);
    const auto focused = static_cast<std::size_t>(count - 1 - 4);
    EXPECT_EQ(form->rows().focusedIndex(), std::optional<std::size_t>(focused));
    EXPECT_EQ(form->rows().track(focused).fileName(), "2996.mp3");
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

// Rows whose columns order them in different ways, for clicks on the headings.
class HeaderSortTest : public SortListTest {
 protected:
  void SetUp() override {
    SortListTest::SetUp();
    struct TRow {
      const char* name;
      const char* length;
      const char* artist;
      const char* title;
    };
    // Lengths as numbers ("9" before "10"), an empty one last either way; artists ignoring
    // case; equal titles keep their order (the sort is stable).
    const TRow made[] = {
        {"c.mp3", "10", "beta", "Same"},   {"a.mp3", "", "Alpha", "Zed"},
        {"d.mp3", "9", "delta", "Same"},   {"b.mp3", "100", "Gamma", "Ant"},
        {"e.mp3", "09.5", "alpha", "Mid"},
    };
    std::vector<TTrack> tracks;
    for (const TRow& row : made) {
      const std::string location = std::string("/m/") + row.name;
      TFieldTexts texts{};
      texts[TField::length] = row.length;
      texts[TField::artist] = row.artist;
      texts[TField::title] = row.title;
      texts[TField::location] = location;
      tracks.emplace_back(testing::named(row.name, texts), rsUntouched);
    }
    form->rows().appendMany(std::move(tracks));
    form->history().clear();
    report = qobject_cast<QTreeView*>(form->listView()->currentView());
    ASSERT_NE(report, nullptr);
    header = report->header();
    original = captions();
  }

  void clickHeader(int column) {
    const QPoint at(header->sectionViewportPosition(column) + 5, header->height() / 2);
    QTest::mouseClick(header->viewport(), Qt::LeftButton, Qt::NoModifier, at);
  }
  // What tunevine-cli sort --by makes of the rows as they are now.
  std::vector<std::string> sortedByTheCore(TSortColumn column, bool descending) const {
    const TSortKey key{column, descending};
    const std::vector<TTrack>& now = form->rows().tracks();
    std::vector<std::string> names;
    for (std::size_t i : sortedRowOrder(now, std::span(&key, 1)))
      names.emplace_back(now[i].fileName());
    return names;
  }
  // The column and order the header's indicator shows; -1 when it shows none.
  std::pair<int, Qt::SortOrder> indicator() const {
    if (!header->isSortIndicatorShown()) return {-1, Qt::AscendingOrder};
    return {header->sortIndicatorSection(), header->sortIndicatorOrder()};
  }

  QTreeView* report = nullptr;
  QHeaderView* header = nullptr;
  std::vector<std::string> original;
};

TEST_F(HeaderSortTest, AClickSortsByTheColumnAsTheCoreDoesAndASecondClickReverses) {
  struct TCase {
    int column;
    TSortColumn key;
    const char* step;
  };
  const TCase cases[] = {
      {0, TSortColumn::fileName, "Sort by File name"}, {1, TSortColumn::length, "Sort by Length"},
      {2, TSortColumn::artist, "Sort by Artist"},      {3, TSortColumn::title, "Sort by Title"},
      {9, TSortColumn::location, "Sort by Location"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.step);
    const std::vector<std::string> ascending = sortedByTheCore(c.key, false);
    clickHeader(c.column);
    EXPECT_EQ(captions(), ascending);
    EXPECT_EQ(indicator(), std::make_pair(c.column, Qt::AscendingOrder));
    const std::vector<std::string> descending = sortedByTheCore(c.key, true);
    clickHeader(c.column);
    EXPECT_EQ(captions(), descending);
    EXPECT_EQ(indicator(), std::make_pair(c.column, Qt::DescendingOrder));
    EXPECT_EQ(form->history().undoName(), c.step);
  }
  // Numbers as numbers, the empty length last either way.
  clickHeader(1);
  EXPECT_EQ(captions(), (std::vector<std::string>{"d.mp3", "e.mp3", "c.mp3", "b.mp3", "a.mp3"}));
  clickHeader(1);
  EXPECT_EQ(captions(), (std::vector<std::string>{"b.mp3", "c.mp3", "e.mp3", "d.mp3", "a.mp3"}));
}

TEST_F(HeaderSortTest, EachClickIsOneStepAndUndoGivesTheOrderBack) {
  clickRow(1);  // a.mp3 selected and focused
  clickHeader(2);
  const std::vector<std::string> ascending = captions();
  ASSERT_EQ(ascending, (std::vector<std::string>{"a.mp3", "e.mp3", "c.mp3", "d.mp3", "b.mp3"}));
  EXPECT_FALSE(form->state().ListSaved);
  clickHeader(2);
  ASSERT_EQ(captions(), (std::vector<std::string>{"b.mp3", "d.mp3", "c.mp3", "a.mp3", "e.mp3"}));
  // The selection and the focus went with their row.
  EXPECT_EQ(selectedFlags(), (std::vector<bool>{false, false, false, true, false}));

  QAbstractItemView* view = form->listView()->currentView();
  QTest::keySequence(view, QKeySequence(QStringLiteral("Ctrl+Z")));
  EXPECT_EQ(captions(), ascending);
  // An order changed otherwise is no longer the header's: the indicator goes.
  EXPECT_EQ(indicator().first, -1);
  QTest::keySequence(view, QKeySequence(QStringLiteral("Ctrl+Z")));
  EXPECT_EQ(captions(), original);
  EXPECT_TRUE(form->state().ListSaved);
  EXPECT_FALSE(form->history().canUndo());
  // Redone, the order is back (the indicator stays away: it shows a click's order only).
  QTest::keySequence(view, QKeySequence(QStringLiteral("Ctrl+Y")));
  EXPECT_EQ(captions(), ascending);
  EXPECT_EQ(indicator().first, -1);
  // So the next click on that column sorts ascending again, which changes nothing: no step,
  // and the descending sort can still be redone.
  clickHeader(2);
  EXPECT_EQ(captions(), ascending);
  EXPECT_EQ(indicator(), std::make_pair(2, Qt::AscendingOrder));
  EXPECT_EQ(form->history().undoName(), "Sort by Artist");
  EXPECT_EQ(form->history().redoName(), "Sort by Artist");
}

TEST_F(HeaderSortTest, RowsThatComeOrMoveOtherwiseTakeTheIndicatorAway) {
  const std::string song = dir.file("song.mp3");
  testing::writeFile(song, "audio");
  struct TCase {
    const char* what;
    std::function<void()> change;
  };
  const TCase cases[] = {
      {"Sort list...",
       [&] {
         sortDialog.then({{TSortColumn::fileName, true}});
         trigger("Sortlist1");
       }},
      {"a row moved by the keys",
       [&] {
         clickRow(0);
         trigger("Movedown1");
       }},
      {"a drop", [&] { drop({QUrl::fromLocalFile(QString::fromStdString(song))}); }},
      {"a new list",
       [&] {
         dialogs.then(TButton::no);
         trigger("Newlist1");
       }},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.what);
    clickHeader(3);
    ASSERT_EQ(indicator(), std::make_pair(3, Qt::AscendingOrder));
    c.change();
    EXPECT_EQ(indicator().first, -1);
  }
}

}  // namespace
}  // namespace tunevine
