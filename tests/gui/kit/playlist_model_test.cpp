/*
 * Runs the Qt item model over a live TDocument and checks both directions between them. Changes
 * made to the document must come out as model signals and as fresh cell data, while a check box
 * set through the model must land in the document's row. The tests fill the fixture's document
 * first and then read the model by index and role, as a view would. A model tester attached to the
 * same model watches throughout, so a wrong signal order stops the run even where no expectation
 * looks for it.
 */
#include "gui/kit/playlist_model.h"

#include <gtest/gtest.h>

#include <QAbstractItemModelTester>
#include <QColor>
#include <QIcon>
#include <QSignalSpy>

#include "core/document/track_field.h"
#include "support/track_edits.h"

namespace tunevine {
namespace {

// The ten texts stand in column order. The first stays empty because the file name comes from the
// caption, and the last is filled in below with a location that ends in the same caption.
TTrack makeRow(std::string_view caption, TRowStatus status = rsUntouched) {
  TFieldTexts subItems = {
      {"", "215", "Artist", "Title", "TAG", "Album", "1999", "Comment", "Rock", ""}};
  const std::string location = "/music/" + std::string(caption);
  subItems[TField::location] = location;
  return TTrack(testing::named(caption, subItems), status);
}

class PlaylistModelTest : public ::testing::Test {
 protected:
  // The declaration order matters: the model is built over the rows and the tester over the model,
  // and members are destroyed in reverse, so neither outlives what it watches.
  TDocument rows;
  TPlaylistModel model{rows};
  // Fails the test on any inconsistent signal or answer while the rows change.
  QAbstractItemModelTester tester{&model, QAbstractItemModelTester::FailureReportingMode::Fatal};
};

// The spies are attached before the first change, so their counts cover the whole test. The row
// count runs 1, 1001, 1000, 900, 0.
TEST_F(PlaylistModelTest, FollowsEveryKindOfChangeOfTheRows) {
  QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
  QSignalSpy reset(&model, &QAbstractItemModel::modelReset);
  QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);

  rows.append(makeRow("a.mp3"));
  std::vector<TTrack> many;
  for (int i = 0; i < 1000; ++i) many.push_back(makeRow("m" + std::to_string(i) + ".mp3"));
  rows.appendMany(std::move(many));
  EXPECT_EQ(model.rowCount(), 1001);
  // The thousand rows arrive as one insertion.
  ASSERT_EQ(inserted.size(), 2);
  // Arguments 1 and 2 of rowsInserted are the first and last new row, both inclusive: a.mp3 holds
  // row 0, so the thousand take rows 1 to 1000.
  EXPECT_EQ(inserted[1][1].toInt(), 1);
  EXPECT_EQ(inserted[1][2].toInt(), 1000);

  testing::changeTrack(rows, 5, [](TTrack& row) { row.setField(TField::artist, "New artist"); });
  EXPECT_EQ(model.index(5, 2).data().toString().toStdString(), "New artist");
  ASSERT_EQ(changed.size(), 1);
  EXPECT_EQ(changed[0][0].value<QModelIndex>().row(), 5);

  rows.removeAt(0);
  EXPECT_EQ(model.index(0, 0).data().toString().toStdString(), "m0.mp3");
  // One name in ten ends in 7 (m7, m17, up to m997), which makes 100 of the 1000 rows left after
  // a.mp3 went.
  EXPECT_EQ(rows.removeIf([](const TTrack& row) { return row.fileName().ends_with("7.mp3"); }),
            100u);
  EXPECT_EQ(model.rowCount(), 900);
  rows.clear();
  EXPECT_EQ(model.rowCount(), 0);
  // Counted from the start: of the six changes above, single and bulk, just two resets may come
  // out.
  EXPECT_EQ(reset.size(), 2);
}

TEST_F(PlaylistModelTest, ColumnsShowTheFieldsUnderTheirHeaders) {
  rows.append(makeRow("a.mp3"));
  ASSERT_EQ(model.columnCount(), 10);
  const char* headers[] = {"File name", "Length", "Artist",  "Title", "ID",
                           "Album",     "Year",   "Comment", "Genre", "Location"};
  const char* texts[] = {"a.mp3", "215",  "Artist",  "Title", "TAG",
                         "Album", "1999", "Comment", "Rock",  "/music/a.mp3"};
  for (int c = 0; c < 10; ++c) {
    EXPECT_EQ(model.headerData(c, Qt::Horizontal, Qt::DisplayRole).toString().toStdString(),
              headers[c]);
    EXPECT_EQ(model.index(0, c).data().toString().toStdString(), texts[c]);
  }
}

TEST_F(PlaylistModelTest, TextsThatAreNotUtf8ShowAsLatin1) {
  TTrack row = makeRow("x.mp3");
  // The byte F6 cannot begin a UTF-8 character, so this text has to fall back to Latin-1, while
  // the title below decodes as it is. Both must show the same word.
  row.setField(TField::artist, "Bj\xf6rk");     // Latin-1
  row.setField(TField::title, "Bj\xc3\xb6rk");  // UTF-8
  rows.append(std::move(row));
  EXPECT_EQ(model.index(0, 2).data().toString(), QString::fromUtf8("Björk"));
  EXPECT_EQ(model.index(0, 3).data().toString(), QString::fromUtf8("Björk"));
}

TEST_F(PlaylistModelTest, CellsShowTheStartOfAVeryLongFieldAndTheRowKeepsItAll) {
  TTrack row = makeRow("x.mp3");
  row.setField(TField::title, std::string(500'000, 't'));  // a broken list's title
  std::string accents;
  for (int i = 0; i < 600; ++i) accents += "\xc3\xa9";  // 1,200 bytes of UTF-8
  row.setField(TField::artist, accents);
  rows.append(std::move(row));

  const QString title = model.index(0, 3).data().toString();
  // 1024 letters and the ellipsis that marks the cut.
  EXPECT_EQ(title.size(), 1025);
  EXPECT_TRUE(title == QString(1024, QLatin1Char('t')) + QChar(0x2026));
  EXPECT_EQ(rows.track(0).field(TField::title).size(), 500'000u);
  // The cut falls between characters, never inside the bytes of one.
  const QString artist = model.index(0, 2).data().toString();
  // The limit counts bytes, not characters: 1024 bytes hold 512 two-byte letters, and the ellipsis
  // makes 513. Counted in characters, the 600 letters would have fitted whole.
  EXPECT_EQ(artist.size(), 513);
  EXPECT_TRUE(artist == QString(512, QChar(0xE9)) + QChar(0x2026));
  // A field that fits shows whole.
  EXPECT_EQ(model.index(0, 0).data().toString(), QStringLiteral("x.mp3"));
}

TEST_F(PlaylistModelTest, CheckBoxReadsAndWritesTheCoreFlag) {
  rows.append(makeRow("a.mp3"));
  rows.append(makeRow("b.mp3"));
  const QModelIndex first = model.index(0, 0);
  EXPECT_TRUE(model.flags(first) & Qt::ItemIsUserCheckable);
  // Only the file name column carries the check box.
  EXPECT_FALSE(model.flags(model.index(0, 1)) & Qt::ItemIsUserCheckable);
  EXPECT_EQ(first.data(Qt::CheckStateRole).toInt(), Qt::Unchecked);

  EXPECT_TRUE(model.setData(first, Qt::Checked, Qt::CheckStateRole));
  EXPECT_TRUE(rows.track(0).checked());
  EXPECT_FALSE(rows.track(1).checked());
  EXPECT_EQ(first.data(Qt::CheckStateRole).toInt(), Qt::Checked);
  // Only the check box is writable.
  EXPECT_FALSE(model.setData(first, QStringLiteral("renamed"), Qt::EditRole));
  EXPECT_EQ(rows.track(0).fileName(), "a.mp3");

  // The other direction: a flag set in the document shows in the model.
  testing::changeTrack(rows, 1, [](TTrack& row) { row.setChecked(true); });
  EXPECT_EQ(model.index(1, 0).data(Qt::CheckStateRole).toInt(), Qt::Checked);
}

TEST_F(PlaylistModelTest, StatusPictureAndDimmedRemovedRows) {
  for (TRowStatus status : kAllRowStatuses) rows.append(makeRow("s.mp3", status));
  // Row 1 keeps its status and is only marked removed, so its picture and colour below come from
  // that mark.
  testing::changeTrack(rows, 1, [](TTrack& row) { row.setRemoved(true); });

  for (int r = 0; r < model.rowCount(); ++r) {
    const QIcon icon = model.index(r, 0).data(Qt::DecorationRole).value<QIcon>();
    ASSERT_FALSE(icon.isNull());
    // Both image lists: the small pictures and the tall ones of the icon view.
    EXPECT_TRUE(icon.availableSizes().contains(QSize(16, 16)));
    EXPECT_TRUE(icon.availableSizes().contains(QSize(23, 30)));
    EXPECT_FALSE(model.index(r, 1).data(Qt::DecorationRole).isValid());
  }
  // Every status, and the removed row, has a picture of its own.
  const QImage untouched =
      model.index(0, 0).data(Qt::DecorationRole).value<QIcon>().pixmap(16, 16).toImage();
  for (int r = 1; r < model.rowCount(); ++r) {
    const QImage other =
        model.index(r, 0).data(Qt::DecorationRole).value<QIcon>().pixmap(16, 16).toImage();
    EXPECT_NE(other, untouched) << r;
  }
  const QVariant dimmed = model.index(1, 3).data(Qt::ForegroundRole);
  ASSERT_TRUE(dimmed.isValid());
  // A row that is not removed gives no colour at all, which leaves the choice to the view's
  // palette.
  EXPECT_FALSE(model.index(0, 3).data(Qt::ForegroundRole).isValid());
}

}  // namespace
}  // namespace tunevine
