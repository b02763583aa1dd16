#include "core/dragdrop/file_name_list.h"

#include <algorithm>
#include <cstdint>
#include <numeric>
#include <utility>

#include "core/order/text_collation.h"

namespace tunevine {

const std::vector<std::string>& TFileNameList::Names() const {
  if (settled_) return names_;
  // Each name's place in the locale's order is found once for the whole batch: comparing
  // pairs in the locale costs far more than comparing two numbers, and a drag may carry a
  // hundred thousand names.
  const std::vector<std::string_view> views(names_.begin(), names_.end());
  const std::vector<std::uint32_t> ranks = collationRanks(views);
  const bool caseMatters = style_ != PathStyle::windows;
  const auto before = [&](std::size_t a, std::size_t b) {
    if (ranks[a] != ranks[b]) return ranks[a] < ranks[b];
    return caseMatters && views[a] < views[b];
  };
  std::vector<std::size_t> order(names_.size());
  std::iota(order.begin(), order.end(), std::size_t{0});
  // Stable, so of names that repeat each other the one added first leads and stays.
  std::stable_sort(order.begin(), order.end(), before);
  const auto repeats = [&before](std::size_t kept, std::size_t next) {
    return !before(kept, next);
  };
  order.erase(std::unique(order.begin(), order.end(), repeats), order.end());
  std::vector<std::string> ordered;
  ordered.reserve(order.size());
  for (const std::size_t i : order) ordered.push_back(std::move(names_[i]));
  names_ = std::move(ordered);
  settled_ = true;
  return names_;
}

}  // namespace tunevine
