#include "core/document/list_summary.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tunevine {
namespace {

TTrack rowOf(std::string length, TRowStatus status, bool selected = false, bool cut = false) {
  TTrack row(TFieldTexts{{"a.mp3", length, "", "", "", "", "", "", "", "/m/a.mp3"}}, status);
  row.setSelected(selected);
  row.setRemoved(cut);
  return row;
}

TEST(ListSummary, WholeSecondsOnlyFromPlainDigits) {
  const struct {
    const char* text;
    std::int64_t seconds;
  } cases[] = {{"213", 213}, {"0", 0},    {"", -1},    {"-1", -1},          {"3:33", -1},
               {"2.5", -1},  {" 12", -1}, {"12 ", -1}, {"99999999999", -1}, {"+5", -1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(wholeSeconds(c.text), c.seconds);
  }
}

TEST(ListSummary, CountsMarksMissingStatusesAndTheKnownLength) {
  std::vector<TTrack> rows;
  rows.push_back(rowOf("3600", rsUntouched, true));
  rows.push_back(rowOf("-1", rsDeleted, true, true));  // unknown length: not in the sum
  rows.push_back(rowOf("61", rsNotFound));
  rows.push_back(rowOf("4:10", rsMoved, false, true));  // not whole seconds
  rows.push_back(rowOf("9", rsCopied));
  const TListSummary summary = summarizeRows(rows);
  EXPECT_EQ(summary, (TListSummary{5, 2, 2, 2, 3670}));
  EXPECT_EQ(summaryText(summary), "5 rows, 2 selected, 2 removed, 2 missing - 1:01:10");
}

TEST(ListSummary, TextGroupsThousandsAndLeavesOutWhatIsZero) {
  const struct {
    TListSummary summary;
    const char* text;
  } cases[] = {
      {{0, 0, 0, 0, 0}, "0 rows"},
      {{1, 0, 0, 0, 59}, "1 row - 0:59"},
      {{1204, 12, 0, 3, 81 * 3600 + 23 * 60 + 10}, "1,204 rows, 12 selected, 3 missing - 81:23:10"},
      {{1000000, 1000000, 0, 0, 3600ull * 1234},
       "1,000,000 rows, 1,000,000 selected - 1,234:00:00"},
      {{999, 0, 7, 0, 600}, "999 rows, 7 removed - 10:00"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(summaryText(c.summary), c.text);
  }
}

}  // namespace
}  // namespace tunevine
