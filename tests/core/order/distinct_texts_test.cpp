#include "core/order/distinct_texts.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace tunevine {
namespace {

// Whatever way it takes, each text must map to a value equal to it; where it looks for
// repeats, each value stands once, and where it does not, the texts are the values.
void expectFaithful(const std::vector<std::string>& texts, bool looksForRepeats) {
  const std::vector<std::string_view> views(texts.begin(), texts.end());
  const TDistinctTexts result = distinctTexts(views);
  EXPECT_EQ(result.asGiven, !looksForRepeats);
  if (result.asGiven) {
    EXPECT_TRUE(result.distinct.empty() && result.indexOf.empty());
    return;
  }
  ASSERT_EQ(result.indexOf.size(), texts.size());
  for (std::size_t i = 0; i < texts.size(); ++i) {
    ASSERT_LT(result.indexOf[i], result.distinct.size());
    ASSERT_EQ(result.distinct[result.indexOf[i]], texts[i]) << i;
  }
  EXPECT_EQ(result.distinct.size(), std::set<std::string>(texts.begin(), texts.end()).size());
}

TEST(DistinctTexts, EachTextMapsToItsValue) {
  // Many repeats in the first texts, then many new values: the table has to grow.
  std::vector<std::string> artists(5000, "Band");
  for (int i = 0; i < 20000; ++i) artists.push_back("Artist " + std::to_string(i % 7000));
  artists.push_back("");
  expectFaithful(artists, true);

  std::vector<std::string> locations;  // every one differs: taken as they are
  for (int i = 0; i < 5000; ++i) locations.push_back("/music/" + std::to_string(i) + ".mp3");
  expectFaithful(locations, false);
  expectFaithful({}, false);
}

}  // namespace
}  // namespace tunevine
