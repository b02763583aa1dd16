#include "core/app/byte_string_table.h"

#include <gtest/gtest.h>

#include <string>
#include <unordered_map>
#include <vector>

namespace tunevine {
namespace {

// Keys of every kind a list gives (empty, with NUL bytes, one the beginning of another, a
// long one), many enough for the slots to grow several times; then the table cleared and
// filled again with others, as it is for each folder listed.
TEST(ByteStringTable, KeepsEachKeysFirstValueAcrossGrowthAndClearing) {
  TByteStringTable table;
  for (int round = 0; round < 2; ++round) {
    std::vector<std::string> keys = {"", std::string("a\0b", 3), std::string(100000, 'x')};
    for (int n = 0; n < 30000; ++n) {
      keys.push_back("/music/" + std::to_string(round) + "/Album " + std::to_string(n));
      if (n % 7 == 0) keys.push_back(keys.back().substr(0, keys.back().size() - 1));
    }
    std::unordered_map<std::string, std::uint32_t> expected;
    std::vector<std::string> added;
    for (std::size_t i = 0; i < keys.size(); ++i) {
      const auto value = static_cast<std::uint32_t>(i);
      const auto [at, fresh] = expected.emplace(keys[i], value);
      if (fresh) added.push_back(keys[i]);
      ASSERT_EQ(table.findOrAdd(keys[i], value), at->second) << keys[i];
    }
    // Asked again, each key gives its first value, and the keys lie in the order added.
    for (const std::string& key : keys) EXPECT_EQ(table.findOrAdd(key, 0xFFFFFFFF), expected[key]);
    ASSERT_EQ(table.size(), added.size());
    for (std::size_t n = 0; n < added.size(); ++n) ASSERT_EQ(table.keyAt(n), added[n]);
    for (const std::string& key : keys) {
      const std::uint32_t* value = table.find(key);
      ASSERT_NE(value, nullptr) << key;
      EXPECT_EQ(*value, expected[key]);
    }
    EXPECT_EQ(table.find("/music/" + std::to_string(round) + "/Album 30000"), nullptr);
    EXPECT_EQ(table.find(std::string("a\0c", 3)), nullptr);
    table.clear();
    EXPECT_EQ(table.size(), 0u);
    EXPECT_EQ(table.find(keys.back()), nullptr);
  }
}

// A lookup trusts no hash alone: keys that share one are told apart by their bytes, however
// many there are (they all fall on the same slot and the ones after it).
TEST(ByteStringTable, KeysWithTheSameHashAreToldApartByTheirBytes) {
  TByteStringTable table;
  constexpr std::uint64_t kSameHash = 0x1234;
  for (std::uint32_t n = 0; n < 500; ++n) {
    ASSERT_EQ(table.findOrAdd("key " + std::to_string(n), kSameHash, n), n);
  }
  for (std::uint32_t n = 0; n < 500; ++n) {
    EXPECT_EQ(table.findOrAdd("key " + std::to_string(n), kSameHash, 9999), n);
  }
  EXPECT_EQ(table.findOrAdd("key 500", kSameHash, 500), 500u);
  EXPECT_EQ(table.size(), 501u);
  EXPECT_EQ(table.keyAt(250), "key 250");
}

}  // namespace
}  // namespace tunevine
