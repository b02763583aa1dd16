/*
 * Samples the front of a column to decide whether merging repeats pays, then numbers the distinct
 * values through a hash table. The result holds views, so the texts' bytes must outlive it.
 */
#include "core/order/distinct_texts.h"

#include <algorithm>
#include <stdexcept>
#include <unordered_set>

#include "core/app/byte_string_table.h"

namespace tunevine {

namespace {

constexpr std::size_t kSample = 4096;

bool repeatsAreMany(std::span<const std::string_view> texts) {
  const std::span<const std::string_view> sample = texts.first(std::min(texts.size(), kSample));
  const std::unordered_set<std::string_view> values(sample.begin(), sample.end());
  // Under three quarters distinct counts as many: in a full sample 3071 values pass and 3072 do
  // not. An empty list compares 0 with 0 and is taken as given.
  return values.size() * 4 < sample.size() * 3;
}

}  // namespace

TDistinctTexts distinctTexts(std::span<const std::string_view> texts) {
  if (texts.size() >= UINT32_MAX) throw std::length_error("too many texts");
  TDistinctTexts result;
  if (!repeatsAreMany(texts)) {
    result.asGiven = true;
    return result;
  }
  result.indexOf.resize(texts.size());
  // Each distinct value once, in the order first met; the slots hold their numbers.
  THashSlots slots;
  const auto hashOf = [&result](std::size_t d) { return hashBytes(result.distinct[d]); };
  for (std::size_t i = 0; i < texts.size(); ++i) {
    slots.makeRoomFor(result.distinct.size(), hashOf);
    const std::size_t slot = slots.slotOf(
        hashBytes(texts[i]), [&](std::size_t d) { return result.distinct[d] == texts[i]; });
    // An entry is the value's number plus one, 0 marking a free slot, hence the 1 taken off below.
    if (slots.entryAt(slot) == 0) {
      slots.fill(slot, result.distinct.size());
      result.distinct.push_back(texts[i]);
    }
    result.indexOf[i] = slots.entryAt(slot) - 1;
  }
  return result;
}

}  // namespace tunevine
