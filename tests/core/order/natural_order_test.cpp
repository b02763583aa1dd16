/*
 * Checks compareNaturally by the sign of its result, first on pairs and then as the order given to
 * std::sort. Runs of digits count as numbers, so "2.mp3" comes before "10.mp3", and letter case
 * matters only when nothing else decides.
 */
#include "core/order/natural_order.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace tunevine {
namespace {

TEST(NaturalOrder, PairsInOrder) {
  // Each pair is in order: a before b, never equal.
  const std::pair<const char*, const char*> cases[] = {
      {"2.mp3", "10.mp3"},
      {"track 9", "track 10"},
      {"a", "B"},
      {"b", "C"},
      {"01 x", "2 x"},
      {"1", "01"},
      {"ABC", "abc"},
      {"x1y2", "x1y10"},
      {"", "a"},
      {"a", "a1"},
      {"99999999999999999999", "100000000000000000000"},
      {"Track01.mp3", "track02.mp3"},
  };
  for (const auto& [a, b] : cases) {
    EXPECT_LT(compareNaturally(a, b), 0) << a << " | " << b;
    // Swapping the arguments must flip the sign. "1" and "01" have the same value and still may
    // not compare equal, so their order never depends on the input.
    EXPECT_GT(compareNaturally(b, a), 0) << b << " | " << a;
  }
  EXPECT_EQ(compareNaturally("same", "same"), 0);
}

TEST(NaturalOrder, AnAlbumSortsAsAFileManagerShowsIt) {
  std::vector<std::string> names = {"10 Ten.mp3", "03 Three.flac", "1 One.mp3",   "02 two.ogg",
                                    "cover.jpg",  "Bonus 2.mp3",   "bonus 11.mp3"};
  std::sort(names.begin(), names.end(),
            [](const std::string& a, const std::string& b) { return compareNaturally(a, b) < 0; });
  const std::vector<std::string> expected = {"1 One.mp3",  "02 two.ogg",  "03 Three.flac",
                                             "10 Ten.mp3", "Bonus 2.mp3", "bonus 11.mp3",
                                             "cover.jpg"};
  EXPECT_EQ(names, expected);
}

}  // namespace
}  // namespace tunevine
