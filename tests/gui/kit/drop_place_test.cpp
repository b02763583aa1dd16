// The list control alone, over a document of ten rows: where a drop lands between its rows in
// each of its views, the line that shows it while the drag is held, scrolling towards an edge,
// and which drags it takes and what it tells of them.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDragEnterEvent>
#include <QDragLeaveEvent>
#include <QDropEvent>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QMimeData>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>

#include "gui/kit/playlist_model.h"
#include "gui/kit/playlist_view.h"
#include "support/track_edits.h"

namespace tunevine {
namespace {

constexpr TViewStyle kStyles[] = {TViewStyle::vsReport, TViewStyle::vsList, TViewStyle::vsIcon,
                                  TViewStyle::vsSmallIcon};

const char* nameOf(TViewStyle style) {
  switch (style) {
    case TViewStyle::vsIcon:
      return "icon";
    case TViewStyle::vsList:
      return "list";
    case TViewStyle::vsReport:
      return "report";
    case TViewStyle::vsSmallIcon:
      return "small icon";
  }
  return "?";
}

class DropPlaceTest : public ::testing::Test {
 public:
  QRect itemRect(int row) const { return view.currentView()->visualRect(model.index(row, 0)); }

 protected:
  void SetUp() override {
    setRowCount(10);
    view.setModel(&model, &selection);
    view.resize(600, 400);
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    view.setAcceptFileDrops(true);
    files.setUrls({QUrl::fromLocalFile(QStringLiteral("/m/dropped.mp3"))});
  }

  void setRowCount(int count) {
    rows.clear();
    std::vector<TTrack> tracks;
    for (int i = 0; i < count; ++i) {
      const std::string location = "/m/" + std::to_string(i) + ".mp3";
      TFieldTexts texts{};
      texts[TField::location] = location;
      tracks.emplace_back(testing::named(std::to_string(i) + ".mp3", texts), rsUntouched);
    }
    rows.appendMany(std::move(tracks));
  }

  void show(TViewStyle style) {
    view.setViewStyle(style);
    // The item views lay their items out from the event loop.
    QApplication::processEvents();
  }
  QWidget* viewport() const { return view.currentView()->viewport(); }
  QWidget* dropLine() const {
    return viewport()->findChild<QWidget*>(QStringLiteral("DropLine"), Qt::FindDirectChildrenOnly);
  }

  // Holds a drag of the data over a point of the shown view; whether the list takes it.
  bool hold(const QMimeData& data, QPoint at) {
    QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(viewport(), &enter);
    return enter.isAccepted();
  }
  void leave() {
    QDragLeaveEvent gone;
    QApplication::sendEvent(viewport(), &gone);
  }
  // Lets a drag of the data go at a point; the drop as the list answered it.
  struct TLetGo {
    bool accepted;
    Qt::DropAction action;
  };
  TLetGo letGo(const QMimeData& data, QPoint at) {
    if (!hold(data, at)) return {false, Qt::IgnoreAction};
    QDropEvent drop(QPointF(at), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(viewport(), &drop);
    return {drop.isAccepted(), drop.dropAction()};
  }

  // Whether the line shown now lies across the point, thin across its own way.
  ::testing::AssertionResult lineAt(QPoint point) const {
    const QWidget* line = dropLine();
    if (!line || !line->isVisible()) return ::testing::AssertionFailure() << "no line shown";
    const QRect at = line->geometry();
    if (!at.contains(point)) {
      return ::testing::AssertionFailure()
             << "the line at " << at.x() << "," << at.y() << " " << at.width() << "x" << at.height()
             << " misses " << point.x() << "," << point.y();
    }
    if (std::min(at.width(), at.height()) > 8) return ::testing::AssertionFailure() << "too thick";
    return ::testing::AssertionSuccess();
  }

  TDocument rows;
  TPlaylistModel model{rows};
  QItemSelectionModel selection{&model};
  TPlaylistView view;
  QMimeData files;
};

TEST_F(DropPlaceTest, OverARowTheDropGoesBeforeItInItsFirstHalfAndAfterItInItsSecond) {
  for (TViewStyle style : kStyles) {
    SCOPED_TRACE(nameOf(style));
    show(style);
    // The icon views run their items from left to right, the others from top to bottom.
    const bool across = style == TViewStyle::vsIcon || style == TViewStyle::vsSmallIcon;
    for (int row : {0, 4, 9}) {
      SCOPED_TRACE(row);
      const QRect item = itemRect(row);
      const QPoint first = across ? QPoint(item.left() + 2, item.center().y())
                                  : QPoint(item.center().x(), item.top() + 2);
      const QPoint second = across ? QPoint(item.right() - 2, item.center().y())
                                   : QPoint(item.center().x(), item.bottom() - 2);
      const QPoint leading =
          across ? QPoint(item.left(), item.center().y()) : QPoint(item.center().x(), item.top());
      const QPoint trailing = across ? QPoint(item.right() + 1, item.center().y())
                                     : QPoint(item.center().x(), item.bottom() + 1);
      EXPECT_EQ(view.dropPlaceAt(first), static_cast<std::size_t>(row));
      EXPECT_EQ(view.dropPlaceAt(second), static_cast<std::size_t>(row + 1));
      ASSERT_TRUE(hold(files, first));
      EXPECT_TRUE(lineAt(leading));
      ASSERT_TRUE(hold(files, second));
      EXPECT_TRUE(lineAt(trailing));
      leave();
      EXPECT_FALSE(dropLine()->isVisible());
    }
  }
}

TEST_F(DropPlaceTest, BetweenItemsAndPastThemTheNearestItemAlongTheirLineDecides) {
  struct TCase {
    const char* where;
    TViewStyle style;
    std::function<QPoint(const DropPlaceTest&)> point;
    std::size_t place;
  };
  const TCase cases[] = {
      {"report: past the last column shown", TViewStyle::vsReport,
       [](const DropPlaceTest& t) { return QPoint(400, t.itemRect(3).bottom() - 2); }, 4},
      {"icon: in the gap after an item", TViewStyle::vsIcon,
       [](const DropPlaceTest& t) {
         return QPoint((t.itemRect(1).right() + t.itemRect(2).left()) / 2,
                       t.itemRect(1).center().y());
       },
       2},
      {"icon: before the first item of a line", TViewStyle::vsIcon,
       [](const DropPlaceTest& t) { return QPoint(2, t.itemRect(5).center().y()); }, 5},
      {"icon: below an item, in its first half", TViewStyle::vsIcon,
       [](const DropPlaceTest& t) {
         return QPoint(t.itemRect(6).left() + 2, t.itemRect(6).bottom() + 5);
       },
       6},
      {"icon: below the gap after an item", TViewStyle::vsIcon,
       [](const DropPlaceTest& t) {
         return QPoint((t.itemRect(1).right() + t.itemRect(2).left()) / 2,
                       t.itemRect(1).bottom() + 5);
       },
       2},
      {"small icon: far right of an item", TViewStyle::vsSmallIcon,
       [](const DropPlaceTest& t) {
         return QPoint(t.itemRect(1).right() + 60, t.itemRect(1).center().y());
       },
       2},
      {"small icon: right of the last item", TViewStyle::vsSmallIcon,
       [](const DropPlaceTest& t) {
         return QPoint(t.itemRect(9).right() + 150, t.itemRect(9).center().y());
       },
       10},
  };
  // Only the file name shows in the report, so a row reaches past its last column.
  QHeaderView* header = static_cast<QTreeView*>(view.view(TViewStyle::vsReport))->header();
  for (int c = 1; c < header->count(); ++c) header->setSectionHidden(c, true);
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.where);
    show(c.style);
    EXPECT_EQ(view.dropPlaceAt(c.point(*this)), c.place);
  }
}

TEST_F(DropPlaceTest, BelowTheLastRowTheDropGoesToTheEndShownAfterTheLastRow) {
  for (TViewStyle style : kStyles) {
    SCOPED_TRACE(nameOf(style));
    show(style);
    const QPoint below(5, viewport()->height() - 5);
    EXPECT_EQ(view.dropPlaceAt(below), 10u);
    ASSERT_TRUE(hold(files, below));
    const QRect last = itemRect(9);
    const bool across = style == TViewStyle::vsIcon || style == TViewStyle::vsSmallIcon;
    EXPECT_TRUE(lineAt(across ? QPoint(last.right() + 1, last.center().y())
                              : QPoint(last.center().x(), last.bottom() + 1)));
  }
  setRowCount(0);
  show(TViewStyle::vsReport);
  EXPECT_EQ(view.dropPlaceAt(QPoint(5, 100)), 0u);
  ASSERT_TRUE(hold(files, QPoint(5, 100)));
  EXPECT_TRUE(lineAt(QPoint(5, 0)));
}

TEST_F(DropPlaceTest, RowsHiddenByTheFilterArePassedOver) {
  show(TViewStyle::vsReport);
  view.setRowHidden(2, true);
  view.setRowHidden(3, true);
  // Row 4 shows right under row 1: the drop goes after 1 (before the hidden rows) or before 4.
  const QRect one = itemRect(1);
  const QRect four = itemRect(4);
  ASSERT_EQ(four.top(), one.bottom() + 1);
  EXPECT_EQ(view.dropPlaceAt(QPoint(5, one.bottom() - 2)), 2u);
  EXPECT_EQ(view.dropPlaceAt(QPoint(5, four.top() + 2)), 4u);
  EXPECT_EQ(view.dropPlaceAt(QPoint(5, four.bottom() - 2)), 5u);
}

TEST_F(DropPlaceTest, HeldNearAnEdgeTheListScrollsTowardsMoreRowsAndTheLineFollows) {
  setRowCount(300);
  // The list view's columns run sideways; the other views' rows up and down.
  for (TViewStyle style : {TViewStyle::vsReport, TViewStyle::vsIcon, TViewStyle::vsList}) {
    SCOPED_TRACE(nameOf(style));
    show(style);
    const bool sideways = style == TViewStyle::vsList;
    QAbstractItemView* shown = view.currentView();
    QScrollBar* bar = sideways ? shown->horizontalScrollBar() : shown->verticalScrollBar();
    QScrollBar* across = sideways ? shown->verticalScrollBar() : shown->horizontalScrollBar();
    bar->setValue(bar->maximum() / 2);
    const int middle = bar->value();
    const int acrossBefore = across->value();
    const QPoint centre = viewport()->rect().center();
    const QPoint far = sideways ? QPoint(viewport()->width() - 3, centre.y())
                                : QPoint(centre.x() / 2, viewport()->height() - 3);
    ASSERT_TRUE(hold(files, far));
    const std::size_t placeBefore = view.dropPlaceAt(far);
    QTest::qWait(300);
    EXPECT_GT(bar->value(), middle);
    EXPECT_GT(view.dropPlaceAt(far), placeBefore);
    // The line marks the place now under the pointer, which stood still (the rows moved
    // under it, and the line with them): where holding the drag there afresh puts it.
    const QRect followed = dropLine()->geometry();
    ASSERT_TRUE(hold(files, far));
    EXPECT_EQ(followed, dropLine()->geometry());
    if (style == TViewStyle::vsReport) {
      const QRect item = itemRect(shown->indexAt(far).row());
      EXPECT_TRUE(
          lineAt(QPoint(far.x(), far.y() < item.center().y() ? item.top() : item.bottom() + 1)));
    }

    const QPoint near = sideways ? QPoint(3, centre.y()) : QPoint(far.x(), 3);
    ASSERT_TRUE(hold(files, near));
    const int turned = bar->value();
    QTest::qWait(300);
    EXPECT_LT(bar->value(), turned);

    // Held away from those edges it stays, also at the edges across them, where no more rows
    // lie (in the report, a drag on its way out of the window sideways).
    for (const QPoint still : {centre, sideways ? QPoint(centre.x(), viewport()->height() - 3)
                                                : QPoint(viewport()->width() - 3, centre.y())}) {
      ASSERT_TRUE(hold(files, still));
      const int stays = bar->value();
      QTest::qWait(200);
      EXPECT_EQ(bar->value(), stays);
      EXPECT_EQ(across->value(), acrossBefore);
    }
    leave();
  }
}

TEST_F(DropPlaceTest, WhatTheListTakesAndWhatItTellsOfIt) {
  enum class TData { files, listRows, rowsMarkAlone, text };
  enum class TTold { nothing, files, rows };
  struct TCase {
    const char* what;
    bool fileDrops;
    bool ownRowsDragged;
    TData data;
    TTold told;
  };
  const TCase cases[] = {
      {"files on the drop road", true, false, TData::files, TTold::files},
      {"another list's rows are files here", true, false, TData::listRows, TTold::files},
      {"no drop road", false, false, TData::files, TTold::nothing},
      {"no drop road, rows of no drag of its own", false, false, TData::listRows, TTold::nothing},
      {"its own rows while they are dragged", false, true, TData::listRows, TTold::rows},
      {"files while its rows are dragged", false, true, TData::files, TTold::nothing},
      {"the mark without files", true, false, TData::rowsMarkAlone, TTold::nothing},
      {"its own rows even with the drop road on", true, true, TData::listRows, TTold::rows},
      {"text", true, true, TData::text, TTold::nothing},
  };
  show(TViewStyle::vsReport);
  QSignalSpy filesDropped(&view, &TPlaylistView::filesDropped);
  QSignalSpy rowsDropped(&view, &TPlaylistView::rowsDropped);
  const QPoint at(5, itemRect(3).top() + 2);
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.what);
    filesDropped.clear();
    rowsDropped.clear();
    view.setAcceptFileDrops(c.fileDrops);
    view.setOwnRowsDragged(c.ownRowsDragged);
    QMimeData data;
    if (c.data == TData::files || c.data == TData::listRows) data.setUrls(files.urls());
    if (c.data == TData::listRows || c.data == TData::rowsMarkAlone)
      data.setData(TPlaylistView::rowsDragFormat(), QByteArray());
    if (c.data == TData::text) data.setText(QStringLiteral("/m/dropped.mp3"));

    EXPECT_EQ(hold(data, at), c.told != TTold::nothing);
    EXPECT_EQ(dropLine()->isVisible(), c.told != TTold::nothing);
    const TLetGo drop = letGo(data, at);
    EXPECT_FALSE(dropLine()->isVisible());
    EXPECT_EQ(drop.accepted, c.told != TTold::nothing);
    ASSERT_EQ(filesDropped.size(), c.told == TTold::files ? 1 : 0);
    ASSERT_EQ(rowsDropped.size(), c.told == TTold::rows ? 1 : 0);
    if (c.told == TTold::files) {
      EXPECT_EQ(filesDropped[0][0].value<QList<QUrl>>(), files.urls());
      EXPECT_EQ(filesDropped[0][1].value<std::size_t>(), 3u);
      EXPECT_EQ(drop.action, Qt::CopyAction);
    }
    if (c.told == TTold::rows) {
      EXPECT_EQ(rowsDropped[0][0].value<std::size_t>(), 3u);
      // Nothing was copied: the drag reports no action to the rows' own gesture.
      EXPECT_EQ(drop.action, Qt::IgnoreAction);
    }
    // The desktop brings a drag only to a widget that takes drops.
    EXPECT_EQ(viewport()->acceptDrops(), c.fileDrops || c.ownRowsDragged);
  }
}

}  // namespace
}  // namespace tunevine
