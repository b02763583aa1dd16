/*
 * Gives each text the index of an equal value, so that result.distinct[result.indexOf[i]] equals
 * texts[i]. A sample from the front decides whether repeats are worth looking for; if not, the
 * texts pass through one to one. Otherwise a hash table of indexes into distinct finds them, and
 * values stay in the order first met.
 */
#include "core/app/distinct_texts.h"

#include <functional>
#include <numeric>
#include <stdexcept>
#include <unordered_set>

namespace tunevine {

namespace {

constexpr std::size_t kSample = 4096;
constexpr std::uint32_t kFree = UINT32_MAX;

bool repeatsAreMany(std::span<const std::string_view> texts) {
  const std::span<const std::string_view> sample = texts.first(std::min(texts.size(), kSample));
  const std::unordered_set<std::string_view> values(sample.begin(), sample.end());
  // 3071 different values in a full sample of 4096 count as many repeats, 3072 do not; no texts
  // give false.
  return values.size() * 4 < sample.size() * 3;
}

}  // namespace

TDistinctTexts distinctTexts(std::span<const std::string_view> texts) {
  // Keeps every index below kFree, the mark of an empty slot.
  if (texts.size() >= kFree) throw std::length_error("too many texts");
  TDistinctTexts result;
  result.indexOf.resize(texts.size());
  if (!repeatsAreMany(texts)) {
    // Equal texts may remain in distinct on this path.
    result.distinct.assign(texts.begin(), texts.end());
    std::iota(result.indexOf.begin(), result.indexOf.end(), 0u);
    return result;
  }
  // Open addressing over the distinct values found so far.
  std::size_t slotCount = 64;
  while (slotCount < 2 * std::min(texts.size(), std::size_t{1} << 24)) slotCount *= 2;
  std::vector<std::uint32_t> slots(slotCount, kFree);
  std::size_t mask = slotCount - 1;
  for (std::size_t i = 0; i < texts.size(); ++i) {
    std::size_t slot = std::hash<std::string_view>()(texts[i]) & mask;
    // Ends because at least half the slots stay free.
    while (slots[slot] != kFree && result.distinct[slots[slot]] != texts[i]) {
      slot = (slot + 1) & mask;
    }
    if (slots[slot] == kFree) {
      slots[slot] = static_cast<std::uint32_t>(result.distinct.size());
      result.distinct.push_back(texts[i]);
      if (2 * result.distinct.size() > slotCount) {  // grow, placing the values again
        slotCount *= 2;
        mask = slotCount - 1;
        slots.assign(slotCount, kFree);
        for (std::uint32_t d = 0; d < result.distinct.size(); ++d) {
          std::size_t at = std::hash<std::string_view>()(result.distinct[d]) & mask;
          while (slots[at] != kFree) at = (at + 1) & mask;
          slots[at] = d;
        }
        // slot was found in the old table, so the index comes from distinct.
        result.indexOf[i] = static_cast<std::uint32_t>(result.distinct.size() - 1);
        continue;
      }
    }
    result.indexOf[i] = slots[slot];
  }
  return result;
}

}  // namespace tunevine
