/*
 * Checks that a row gives back its texts exactly as they were set: a caption and nine sub-items,
 * the last being the location, next to a status and some flags. Single cases cover long texts, odd
 * bytes and copies; a random run then compares the row with a plain array after each change,
 * because the caption and the end of the location may share storage. The last test pins the
 * numbers and names of the statuses.
 */
#include "core/app/playlist_row.h"

#include <gtest/gtest.h>

#include <array>
#include <random>
#include <string>

namespace tunevine {
namespace {

// The caption a.mp3 is also the end of the location, so tests that start from this row begin in
// the shared form.
TPlaylistRow sampleRow() {
  TPlaylistRow::TSubItems items{"215",  "Band", "Song", "TAG",         "Album",
                                "1999", "Note", "Rock", "/music/a.mp3"};
  return TPlaylistRow("a.mp3", items, rsMoved);
}

TEST(PlaylistRow, KeepsTenTextsAndStatus) {
  const TPlaylistRow row = sampleRow();
  EXPECT_EQ(row.Caption(), "a.mp3");
  EXPECT_EQ(row.SubItem(0), "215");
  EXPECT_EQ(row.SubItem(3), "TAG");
  EXPECT_EQ(row.SubItem(7), "Rock");
  EXPECT_EQ(row.Location(), "/music/a.mp3");
  EXPECT_EQ(row.ImageIndex, rsMoved);
  EXPECT_FALSE(row.Checked || row.Selected || row.Cut);
}

// The new location is longer than the old one and the caption becomes empty, so the texts between
// them would show it if their bounds were not adjusted. The 70000 bytes exceed 65535, the largest
// 16-bit value.
TEST(PlaylistRow, SettingOneTextLeavesTheOthers) {
  TPlaylistRow row = sampleRow();
  row.setSubItem(kLocationSubItem, "/other/longer/path/b.mp3");
  row.setCaption("");
  row.setSubItem(1, std::string(70000, 'x'));  // longer than any 16-bit offset
  EXPECT_EQ(row.Caption(), "");
  EXPECT_EQ(row.SubItem(0), "215");
  EXPECT_EQ(row.SubItem(1).size(), 70000u);
  EXPECT_EQ(row.SubItem(2), "Song");
  EXPECT_EQ(row.Location(), "/other/longer/path/b.mp3");
  // A text may be set from the row's own text.
  row.setCaption(row.SubItem(2));
  EXPECT_EQ(row.Caption(), "Song");
}

TEST(PlaylistRow, KeepsArbitraryBytes) {
  // The length is given because the text holds a NUL, at which a plain C string would end after
  // the first byte.
  const std::string odd("a\0b\xff\r\n", 6);
  TPlaylistRow row;
  row.setSubItem(2, odd);
  EXPECT_EQ(row.SubItem(2), odd);
  EXPECT_EQ(row.Caption(), "");
  EXPECT_EQ(row.Location(), "");
}

TEST(PlaylistRow, CopiesAreDeepAndEqual) {
  TPlaylistRow row = sampleRow();
  row.Checked = true;
  TPlaylistRow copy = row;
  EXPECT_EQ(copy, row);
  copy.setSubItem(1, "Other");
  EXPECT_EQ(row.SubItem(1), "Band");
  EXPECT_NE(copy, row);
}

// A caption that ends the location is kept once; whatever is set afterwards, every text
// reads back as a plain array of ten texts would hold it.
TEST(PlaylistRow, TextsReadBackAsSetWhetherTheCaptionEndsTheLocationOrNot) {
  // A fixed seed makes mt19937 give the same numbers in each run, so a failing step can be
  // repeated.
  std::mt19937 random(3);
  // Index 0 is the caption and 1 to 9 are sub-items 0 to 8, hence the field - 1 and i + 1 below.
  std::array<std::string, 10> model{"a.mp3", "", "", "", "", "", "", "", "", "/music/a.mp3"};
  TPlaylistRow row("a.mp3", {"", "", "", "", "", "", "", "", "/music/a.mp3"}, rsUntouched);
  for (int step = 0; step < 400; ++step) {
    const std::string location = model[9];
    // The pool mixes texts that end the location with ones that do not. For /music/a.mp3, 12 bytes
    // long, the half is /a.mp3, which ends it; adding x gives one that does not.
    const std::string pool[] = {"",
                                "b.mp3",
                                "/music/b.mp3",
                                "/music/a.mp3",
                                location,
                                location.substr(location.size() / 2),
                                location + "x",
                                std::string("n\0l.mp3", 7)};
    const std::string text = pool[random() % std::size(pool)];
    const int field = static_cast<int>(random() % 10);
    if (field == 0) {
      row.setCaption(text);
    } else {
      row.setSubItem(field - 1, text);
    }
    model[field] = text;
    // The copy is checked at each step as well, so copying is tried both with and without a shared
    // caption.
    const TPlaylistRow copy = row;
    for (const TPlaylistRow* r : {static_cast<const TPlaylistRow*>(&row), &copy}) {
      ASSERT_EQ(r->Caption(), model[0]) << "step " << step;
      for (int i = 0; i < kSubItemCount; ++i)
        ASSERT_EQ(r->SubItem(i), model[i + 1]) << "step " << step;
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
  // The values skip 4, so a number has to be checked before it is used as a status: 5 gives
  // rsNotFound, 4 gives none.
  EXPECT_EQ(rowStatusFromValue(4), std::nullopt);
}

}  // namespace
}  // namespace tunevine
