/*
 * Checks a ranking of byte strings against the plain order of std::string. TLaidKeys joins the
 * keys of a list into one text with their end offsets, and expectByteOrder hands that to
 * rankByteKeys and compares the ranks for each pair of keys. The tests supply the lists: chosen
 * edge cases first, then generated ones.
 */
#include "core/order/byte_key_ranks.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace tunevine {
namespace {

// Keys laid end to end, as rankByteKeys takes them.
struct TLaidKeys {
  explicit TLaidKeys(const std::vector<std::string>& keys) {
    for (const std::string& key : keys) {
      text += key;
      // The end offset alone delimits a key, so zero bytes need no escape and an empty key repeats
      // the offset before it: "a", "", "bc" give the text "abc" and ends 1, 1, 3.
      ends.push_back(text.size());
    }
  }
  TByteKeys view() const { return {text, ends}; }
  std::string text;
  std::vector<std::size_t> ends;
};

// Ranks must be byte order exactly, dense, and name a key of each rank.
void expectByteOrder(const std::vector<std::string>& keys) {
  const TLaidKeys laid(keys);
  const TByteKeyRanks ranked = rankByteKeys(laid.view());
  ASSERT_EQ(ranked.ranks.size(), keys.size());
  EXPECT_EQ(ranked.firstOfRank.size(), std::set<std::string>(keys.begin(), keys.end()).size());
  for (std::size_t r = 0; r < ranked.firstOfRank.size(); ++r) {
    EXPECT_EQ(ranked.ranks[ranked.firstOfRank[r]], r);
  }
  for (std::size_t i = 0; i < keys.size(); ++i) {
    for (std::size_t j = 0; j < keys.size(); ++j) {
      // Both (i, j) and (j, i) are tried, so equal keys must share a rank: neither may come out
      // less.
      ASSERT_EQ(ranked.ranks[i] < ranked.ranks[j], keys[i] < keys[j])
          << ::testing::PrintToString(keys[i]) << " vs " << ::testing::PrintToString(keys[j]);
    }
  }
}

TEST(ByteKeyRanks, LongSharedBeginningsPrefixesAndZeroBytes) {
  const std::string shared = "/home/user/Music/Artist 012/Album ";  // longer than one step
  std::vector<std::string> keys = {"", "", "a", std::string(1, '\0'), std::string("a\0", 2)};
  // Lengths just below, at and just above 16 and 32, each with a zero byte appended and with only
  // the last byte changed.
  for (const std::size_t length : {15, 16, 17, 31, 32, 33}) {
    keys.push_back(std::string(length, 'x'));
    keys.push_back(std::string(length, 'x') + std::string(1, '\0'));
    keys.push_back(std::string(length - 1, 'x') + "y");
  }
  for (const char* tail : {"03/01.mp3", "03/01.mp3", "03/01.MP3", "03/0", "03/01.mp3 ", "10/1"}) {
    keys.push_back(shared + tail);
  }
  keys.push_back(std::string("\xff\xfe", 2));
  expectByteOrder(keys);
}

TEST(ByteKeyRanks, ManyKeysOverASmallAlphabet) {
  // Small alphabet, so that ties run deep and every step of the sort is taken.
  std::vector<std::string> keys;
  std::uint64_t state = 12345;
  for (int i = 0; i < 400; ++i) {
    state = state * 6364136223846793005ULL + 1442695040888963407ULL;
    std::string key(static_cast<std::size_t>((state >> 33) % 40), 'a');
    for (std::size_t c = 0; c < key.size(); ++c) {
      // The remainder picks a zero byte, 'a' or 'b', and the fixed seed makes each run build the
      // same keys.
      key[c] = "\0ab"[(state >> (c % 60)) % 3 == 0 ? 0 : ((state >> (c % 60)) % 3 == 1 ? 1 : 2)];
    }
    keys.push_back(key);
  }
  expectByteOrder(keys);
  expectByteOrder({});
  expectByteOrder({"only"});
}

}  // namespace
}  // namespace tunevine
