#include "core/document/row_filter.h"

#include <gtest/gtest.h>

namespace tunevine {
namespace {

TEST(RowFilter, MatchesNameArtistTitleAndAlbumOnlyIgnoringAsciiCase) {
  const TTrack row(
      TFieldTexts{{"Intro.MP3", "215", "Nina Simone", "Feeling Good", "TAG", "I Put a Spell",
                   "1965", "remaster", "Jazz", "/music/jazzy/Intro.MP3"}},
      rsUntouched);
  const struct {
    const char* text;
    bool shows;
  } cases[] = {
      {"", true},      {"intro.mp3", true}, {"NINA", true},      {"feeling g", true},
      {"spell", true}, {"215", false},      {"remaster", false}, {"jazz", false},
      {"1965", false}, {"music", false},    {"Ninaa", false},    {"good feeling", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(TRowFilter(c.text).shows(row), c.shows);
  }
}

TEST(RowFilter, OtherLettersMatchAsTyped) {
  const TTrack row(TFieldTexts{{"x", "", "Čiurlionis", "", "", "", "", "", "", "/m/x"}},
                   rsUntouched);
  EXPECT_TRUE(TRowFilter("ČIURL").shows(row));
  EXPECT_FALSE(TRowFilter("čiurl").shows(row));
}

}  // namespace
}  // namespace tunevine
