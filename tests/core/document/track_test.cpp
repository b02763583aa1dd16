#include "core/document/track.h"

#include <gtest/gtest.h>

#include <array>
#include <random>
#include <stdexcept>
#include <string>

namespace tunevine {
namespace {

TTrack sampleRow() {
  const TFieldTexts texts{
      {"a.mp3", "215", "Band", "Song", "TAG", "Album", "1999", "Note", "Rock", "/music/a.mp3"}};
  return TTrack(texts, rsMoved);
}

TEST(PlaylistRow, KeepsTenTextsAndStatus) {
  const TTrack row = sampleRow();
  EXPECT_EQ(row.fileName(), "a.mp3");
  EXPECT_EQ(row.field(TField::length), "215");
  EXPECT_EQ(row.field(TField::id), "TAG");
  EXPECT_EQ(row.field(TField::genre), "Rock");
  EXPECT_EQ(row.location(), "/music/a.mp3");
  EXPECT_EQ(row.status(), rsMoved);
  EXPECT_FALSE(row.checked() || row.selected() || row.removed());
}

TEST(PlaylistRow, SettingOneTextLeavesTheOthers) {
  TTrack row = sampleRow();
  row.setField(TField::location, "/other/longer/path/b.mp3");
  row.setField(TField::fileName, "");
  row.setField(TField::artist, std::string(70000, 'x'));  // longer than any 16-bit offset
  EXPECT_EQ(row.fileName(), "");
  EXPECT_EQ(row.field(TField::length), "215");
  EXPECT_EQ(row.field(TField::artist).size(), 70000u);
  EXPECT_EQ(row.field(TField::title), "Song");
  EXPECT_EQ(row.location(), "/other/longer/path/b.mp3");
  // A text may be set from the row's own text.
  row.setField(TField::fileName, row.field(TField::title));
  EXPECT_EQ(row.fileName(), "Song");
}

// A run of fields reads as the fields laid end to end, wherever the file name is kept.
TEST(PlaylistRow, AFieldRunIsItsFieldsEndToEnd) {
  for (const char* name : {"a.mp3", "elsewhere.mp3"}) {
    SCOPED_TRACE(name);
    TTrack row = sampleRow();
    row.setField(TField::fileName, name);
    EXPECT_EQ(row.fieldRun(TField::length, TField::title), "215BandSong");
    EXPECT_EQ(row.fieldRun(TField::genre, TField::location), "Rock/music/a.mp3");
    EXPECT_EQ(row.fieldRun(TField::artist, TField::artist), "Band");
  }
  EXPECT_THROW(sampleRow().fieldRun(TField::fileName, TField::title), std::out_of_range);
  EXPECT_THROW(sampleRow().fieldRun(TField::title, TField::length), std::out_of_range);
}

TEST(PlaylistRow, KeepsArbitraryBytes) {
  const std::string odd("a\0b\xff\r\n", 6);
  TTrack row;
  row.setField(TField::title, odd);
  EXPECT_EQ(row.field(TField::title), odd);
  EXPECT_EQ(row.fileName(), "");
  EXPECT_EQ(row.location(), "");
}

TEST(PlaylistRow, CopiesAreDeepAndEqual) {
  TTrack row = sampleRow();
  row.setChecked(true);
  TTrack copy = row;
  EXPECT_EQ(copy, row);
  copy.setField(TField::artist, "Other");
  EXPECT_EQ(row.field(TField::artist), "Band");
  EXPECT_NE(copy, row);
}

// A file name that ends the location is kept once; whatever is set afterwards, every text
// reads back as a plain array of ten texts would hold it.
TEST(PlaylistRow, TextsReadBackAsSetWhetherTheCaptionEndsTheLocationOrNot) {
  std::mt19937 random(3);
  std::array<std::string, 10> model{"a.mp3", "", "", "", "", "", "", "", "", "/music/a.mp3"};
  TTrack row(TFieldTexts{{"a.mp3", "", "", "", "", "", "", "", "", "/music/a.mp3"}}, rsUntouched);
  for (int step = 0; step < 400; ++step) {
    const std::string location = model[9];
    const std::string pool[] = {"",
                                "b.mp3",
                                "/music/b.mp3",
                                "/music/a.mp3",
                                location,
                                location.substr(location.size() / 2),
                                location + "x",
                                std::string("n\0l.mp3", 7)};
    const std::string text = pool[random() % std::size(pool)];
    const std::size_t field = random() % kFieldCount;
    row.setField(kAllFields[field], text);
    model[field] = text;
    const TTrack copy = row;
    for (const TTrack* r : {static_cast<const TTrack*>(&row), &copy}) {
      for (TField each : kAllFields)
        ASSERT_EQ(r->field(each), model[fieldIndex(each)]) << "step " << step;
    }
  }
}

TEST(RowStatus, ValuesNamesAndCaptions) {
  struct Case {
    TRowStatus status;
    int value;
    const char* name;
    const char* caption;
  };
  const Case cases[] = {
      {rsUntouched, 0, "rsUntouched", "Untouched files"},
      {rsDeleted, 1, "rsDeleted", "Deleted files"},
      {rsMoved, 2, "rsMoved", "Moved files"},
      {rsCopied, 3, "rsCopied", "Copied files"},
      {rsNotFound, 5, "rsNotFound", "Not found files"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(static_cast<int>(c.status), c.value);
    EXPECT_EQ(rowStatusName(c.status), c.name);
    EXPECT_EQ(rowStatusCaption(c.status), c.caption);
    EXPECT_EQ(rowStatusFromValue(c.value), c.status);
  }
  EXPECT_EQ(rowStatusFromValue(4), std::nullopt);
}

}  // namespace
}  // namespace tunevine
