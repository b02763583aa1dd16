#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace tunevine {

// Byte strings laid end to end in one text: key i is keys[ends[i - 1], ends[i]).
struct TByteKeys {
  std::string_view keys;
  std::span<const std::size_t> ends;

  std::size_t size() const { return ends.size(); }
  std::string_view key(std::size_t i) const {
    const std::size_t begin = i == 0 ? 0 : ends[i - 1];
    return keys.substr(begin, ends[i] - begin);
  }
};

struct TByteKeyRanks {
  std::vector<std::uint32_t> ranks;        // each key's place in byte order, 0 on, no gaps
  std::vector<std::uint32_t> firstOfRank;  // a key of each rank
};

// Ranks keys in byte order (a key before the longer ones it begins), equal keys sharing a
// rank. Fast on many long keys with long shared beginnings, such as the paths of one folder
// tree: it sorts sixteen bytes at a time and looks further only where they tie.
TByteKeyRanks rankByteKeys(const TByteKeys& keys);

}  // namespace tunevine
