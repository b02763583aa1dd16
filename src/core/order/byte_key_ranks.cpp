#include "core/order/byte_key_ranks.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <stdexcept>
#include <utility>

namespace tunevine {

namespace {

// Sixteen bytes of a key from one offset on, as two numbers that order as the bytes do, and
// how much of the key is left there (capped at kChunkBytes + 1: "more than this chunk").
// Each step of the sort loads a key's bytes from a random place, so it takes many at once.
constexpr std::size_t kChunkBytes = 16;

// How far ahead a key's bytes are asked for (see below).
constexpr std::size_t kKeysAhead = 16;

struct TChunk {
  std::uint64_t high;
  std::uint64_t low;
  std::uint32_t index;
  std::uint8_t left;
};

bool chunkLess(const TChunk& a, const TChunk& b) {
  if (a.high != b.high) return a.high < b.high;
  if (a.low != b.low) return a.low < b.low;
  return a.left < b.left;
}

bool sameChunk(const TChunk& a, const TChunk& b) {
  return a.high == b.high && a.low == b.low && a.left == b.left;
}

std::uint64_t bigEndianPart(std::string_view bytes) {
  if (bytes.size() >= 8) {
    std::uint64_t value;
    std::memcpy(&value, bytes.data(), 8);
    return std::endian::native == std::endian::big ? value : __builtin_bswap64(value);
  }
  std::uint64_t value = 0;
  for (std::size_t i = 0; i < 8; ++i) {
    value <<= 8;
    if (i < bytes.size()) value |= static_cast<unsigned char>(bytes[i]);
  }
  return value;
}

TChunk chunkOf(std::string_view key, std::size_t offset, std::uint32_t index) {
  const std::string_view rest = key.size() > offset ? key.substr(offset) : std::string_view();
  const std::string_view high = rest.substr(0, 8);
  const std::string_view low = rest.size() > 8 ? rest.substr(8, 8) : std::string_view();
  return {bigEndianPart(high), bigEndianPart(low), index,
          static_cast<std::uint8_t>(std::min(rest.size(), kChunkBytes + 1))};
}

// The length that every key begins with alike: no sorting step needs to look at it.
std::size_t sharedBeginning(const TByteKeys& keys) {
  if (keys.size() == 0) return 0;
  const std::string_view first = keys.key(0);
  std::size_t shared = first.size();
  for (std::size_t i = 1; i < keys.size() && shared > 0; ++i) {
    const std::string_view key = keys.key(i);
    const std::size_t limit = std::min(shared, key.size());
    std::size_t same = 0;
    // Eight bytes at a time up to the first that differ.
    for (; same + 8 <= limit; same += 8) {
      std::uint64_t a;
      std::uint64_t b;
      std::memcpy(&a, key.data() + same, 8);
      std::memcpy(&b, first.data() + same, 8);
      if (a != b) break;
    }
    while (same < limit && key[same] == first[same]) ++same;
    shared = same;
  }
  return shared;
}

}  // namespace

TByteKeyRanks rankByteKeys(const TByteKeys& keys) {
  const std::size_t count = keys.size();
  if (count >= UINT32_MAX) throw std::length_error("too many keys to rank");
  std::vector<TChunk> chunks(count);
  for (std::size_t i = 0; i < count; ++i) chunks[i].index = static_cast<std::uint32_t>(i);
  // groupStarts[i]: the key at place i differs from the one before it.
  std::vector<std::uint8_t> groupStarts(count, 0);

  struct TRange {
    std::size_t first;
    std::size_t last;  // one past
    std::size_t offset;
  };
  std::vector<TRange> pending;
  if (count > 1) pending.push_back({0, count, sharedBeginning(keys)});
  while (!pending.empty()) {
    const TRange range = pending.back();
    pending.pop_back();
    for (std::size_t i = range.first; i < range.last; ++i) {
      // Past the first pass the keys come in no order of their own: where a key a few ahead
      // begins, and then its bytes, are asked for now, so that the waits for memory overlap.
      if (i + 2 * kKeysAhead < range.last) {
        const std::uint32_t later = chunks[i + 2 * kKeysAhead].index;
        __builtin_prefetch(&keys.ends[later > 0 ? later - 1 : 0]);
      }
      if (i + kKeysAhead < range.last) {
        __builtin_prefetch(keys.key(chunks[i + kKeysAhead].index).data() + range.offset);
      }
      chunks[i] = chunkOf(keys.key(chunks[i].index), range.offset, chunks[i].index);
    }
    std::sort(chunks.begin() + static_cast<std::ptrdiff_t>(range.first),
              chunks.begin() + static_cast<std::ptrdiff_t>(range.last), chunkLess);
    std::size_t runStart = range.first;
    for (std::size_t i = range.first + 1; i <= range.last; ++i) {
      if (i < range.last && sameChunk(chunks[i], chunks[runStart])) continue;
      // A run of keys alike so far; those that go on past this chunk need the next one.
      if (i - runStart > 1 && chunks[runStart].left > kChunkBytes) {
        pending.push_back({runStart, i, range.offset + kChunkBytes});
      }
      if (i < range.last) groupStarts[i] = 1;
      runStart = i;
    }
  }

  TByteKeyRanks ranked;
  ranked.ranks.resize(count);
  for (std::size_t place = 0; place < count; ++place) {
    if (place == 0 || groupStarts[place]) ranked.firstOfRank.push_back(chunks[place].index);
    ranked.ranks[chunks[place].index] = static_cast<std::uint32_t>(ranked.firstOfRank.size() - 1);
  }
  return ranked;
}

}  // namespace tunevine
