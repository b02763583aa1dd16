// The report view's rows over a document: they keep one height, that of their tallest cell,
// whichever columns are scrolled into sight when the view lays its rows out again.
#include <gtest/gtest.h>

#include <QApplication>
#include <QItemSelectionModel>
#include <QScrollBar>
#include <QTest>
#include <QTreeView>

#include "core/document/document.h"
#include "gui/kit/playlist_model.h"
#include "gui/kit/playlist_view.h"
#include "support/track_edits.h"

namespace tunevine {
namespace {

TEST(ReportRows, KeepTheirHeightWhenReorderedWithTheFileNameScrolledOutOfSight) {
  TDocument rows;
  std::vector<TTrack> tracks;
  for (int i = 0; i < 40; ++i) {
    TFieldTexts texts{};
    texts[TField::location] = "/music/a long folder name/" + std::to_string(39 - i) + ".mp3";
    tracks.emplace_back(testing::named(std::to_string(39 - i) + ".mp3", texts), rsUntouched);
  }
  rows.appendMany(std::move(tracks));
  TPlaylistModel model{rows};
  QItemSelectionModel selection{&model};
  TPlaylistView view;
  view.setModel(&model, &selection);
  view.setViewStyle(TViewStyle::vsReport);
  view.resize(300, 300);
  view.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
  auto* report = qobject_cast<QTreeView*>(view.currentView());
  ASSERT_NE(report, nullptr);
  QApplication::processEvents();
  const int height = report->visualRect(model.index(0, 0)).height();
  ASSERT_GT(height, 0);

  // The file name's cell, with its check box and icon, out of sight at the right end.
  report->horizontalScrollBar()->setValue(report->horizontalScrollBar()->maximum());
  QApplication::processEvents();
  ASSERT_FALSE(report->viewport()->rect().intersects(report->visualRect(model.index(0, 0))));

  std::vector<TTrackIndex> reversed(40);
  for (TTrackIndex i = 0; i < 40; ++i) reversed[i] = 39 - i;
  rows.reorder(std::move(reversed));
  QApplication::processEvents();
  const QModelIndex location = model.index(0, model.columnCount() - 1);
  EXPECT_EQ(report->visualRect(location).height(), height);

  report->horizontalScrollBar()->setValue(0);
  QApplication::processEvents();
  EXPECT_EQ(report->visualRect(model.index(0, 0)).height(), height);
}

}  // namespace
}  // namespace tunevine
