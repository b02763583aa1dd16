/*
 * Checks the sign of compareIgnoringCase over a table of pairs, each tried in both argument
 * orders, and then its folding of accented letters, which is tried where the C.UTF-8 locale can be
 * set and skipped elsewhere.
 */
#include "core/app/text_collation.h"

#include <gtest/gtest.h>

#include <clocale>

namespace tunevine {
namespace {

int sign(int value) {
  return (value > 0) - (value < 0);
}

TEST(TextCollation, OrdersIgnoringCaseWithTheEmptyTextFirst) {
  struct Case {
    const char* a;
    const char* b;
    int expected;
  };
  const Case cases[] = {
      {"C:\\A.mp3", "c:\\a.MP3", 0},
      {"C:\\A.mp3", "C:\\b.mp3", -1},
      {"b", "A", 1},
      {"", "a", -1},
      {"", "", 0},
      {"a", "", 1},
      {"abc", "ABCD", -1},
      {"Zebra", "apple", 1},
      // Bytes that do not decode still order, and never equal a decoded character.
      {"\xff", "\xfe", 1},
      {"a\xff", "A\xff", 0},
      {"a\xff", "a", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.a) + " vs " + c.b);
    EXPECT_EQ(sign(compareIgnoringCase(c.a, c.b)), c.expected);
    // Swapping the arguments must flip the sign: a pair expected as 1 gives -1 here, and an equal
    // pair stays 0.
    EXPECT_EQ(sign(compareIgnoringCase(c.b, c.a)), -c.expected);
  }
}

TEST(TextCollation, FoldsCaseBeyondAsciiInAUtf8Locale) {
  const char* old = std::setlocale(LC_ALL, nullptr);
  // Copied because a later setlocale call may overwrite the string old points to; the copy is what
  // restores the locale at the end.
  const std::string saved = old ? old : "C";
  if (std::setlocale(LC_ALL, "C.UTF-8") == nullptr) GTEST_SKIP() << "no C.UTF-8 locale here";
  EXPECT_EQ(compareIgnoringCase("\xc3\x84rger", "\xc3\xa4RGER"), 0);  // Ärger, äRGER
  EXPECT_LT(compareIgnoringCase("\xc3\xa4", "\xc3\xb6"), 0);          // ä before ö
  std::setlocale(LC_ALL, saved.c_str());
}

}  // namespace
}  // namespace tunevine
