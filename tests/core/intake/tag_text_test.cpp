/*
 * Checks the text helpers for tags with tables of input and expected result. No files are read:
 * each case passes literal text to one function and compares what comes back, with the input
 * printed when a year or genre case fails.
 */
#include "core/intake/tag_text.h"

#include <gtest/gtest.h>

namespace tunevine {
namespace {

TEST(TagText, YearOfADate) {
  // A year is a run of exactly four digits, wherever it stands: "22.09.1997" gives 1997, while the
  // eight digits of "19970922" give nothing.
  const std::pair<const char*, const char*> cases[] = {{"1997", "1997"},
                                                       {"1997-09-22", "1997"},
                                                       {"2015-06-01T07:00:00Z", "2015"},
                                                       {"22.09.1997", "1997"},
                                                       {"97", ""},
                                                       {"19970922", ""},
                                                       {"", ""},
                                                       {"circa 1960s", "1960"}};
  for (const auto& [date, year] : cases) EXPECT_EQ(yearOf(date), year) << date;
}

TEST(TagText, GenreNumbersBecomeTheTablesNames) {
  using V = std::vector<std::string>;
  const std::pair<const char*, V> cases[] = {
      {"13", V{"Pop"}},
      {"(13)", V{"Pop"}},
      {"(13)(17)", V{"Pop", "Rock"}},
      {"(7)Hip-Hop", V{"Hip- Hop", "Hip-Hop"}},
      {"147", V{"Unknown"}},
      {"148", V{"148"}},
      {"(255)", V{"(255)"}},
      {"Rock", V{"Rock"}},
      {"(Live)", V{"(Live)"}},
      {"1999 hits", V{"1999 hits"}},
  };
  for (const auto& [value, genres] : cases) EXPECT_EQ(genreTexts(value), genres) << value;
}

TEST(TagText, ValuesJoinedWithoutEmptiesOrRepeats) {
  EXPECT_EQ(joinedValues({"First", "", "Second", "First"}), "First; Second");
  EXPECT_EQ(joinedValues({}), "");
  EXPECT_EQ(joinedValues({"", ""}), "");
}

TEST(TagText, Latin1ToUtf8) {
  // Bytes from 0x80 up become two: 0xE9 is split into 0xC3 0xA9, and 0xFF, the highest, into 0xC3
  // 0xBF.
  EXPECT_EQ(latin1ToUtf8("Caf\xe9 \xff!"), "Caf\xc3\xa9 \xc3\xbf!");
  EXPECT_EQ(latin1ToUtf8("plain"), "plain");
}

}  // namespace
}  // namespace tunevine
