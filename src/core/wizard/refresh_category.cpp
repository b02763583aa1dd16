/*
 * Builds and rearranges the lists of refresh categories. windowCategories gives the five plain
 * entries, addRemovedCategories puts a removed counterpart of each behind them, and
 * moveSelectedCategories shifts entries from one list to another, so that a moved entry never
 * stands in both.
 */
#include "core/wizard/refresh_category.h"

#include <algorithm>

namespace tunevine {

namespace {
constexpr std::string_view kRemovedPrefix = "Removed ";
}  // namespace

TCategoryList windowCategories() {
  TCategoryList list;
  for (TRowStatus status : {rsDeleted, rsMoved, rsCopied, rsUntouched, rsNotFound}) {
    list.push_back({std::string(rowStatusCaption(status)), status, false, false});
  }
  return list;
}

void addRemovedCategories(TCategoryList& list) {
  constexpr std::size_t kFirstFive = 5;
  if (list.size() < kFirstFive) return;
  // Insertions start at index 5, so the sources at 0 to 4 stay put: k = 1 reads index 0 and fills
  // index 5, k = 5 reads 4 and fills 9.
  for (std::size_t k = 1; k <= kFirstFive; ++k) {
    const TRefreshCategory& source = list[k - 1];
    std::string caption = std::string(kRemovedPrefix) + source.Caption;
    const auto lowered = caption.begin() + static_cast<std::ptrdiff_t>(kRemovedPrefix.size());
    std::transform(lowered, caption.end(), lowered, [](char c) {
      return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
    });
    // Built in full before the insert, which may reallocate the vector and leave source dangling.
    TRefreshCategory removed{std::move(caption), source.Status, true, false};
    list.insert(list.begin() + static_cast<std::ptrdiff_t>(k + kFirstFive - 1), std::move(removed));
  }
}

void moveSelectedCategories(TCategoryList& from, TCategoryList& to) {
  std::size_t position = 0;
  while (position < from.size()) {
    if (from[position].Selected) {
      TRefreshCategory moved = std::move(from[position]);
      moved.Selected = false;
      to.push_back(std::move(moved));
      from.erase(from.begin() + static_cast<std::ptrdiff_t>(position));
    } else {
      // Only a kept entry advances the position; after an erase the next entry already stands
      // there.
      ++position;
    }
  }
}

std::optional<std::size_t> findCategory(const TCategoryList& list, std::string_view caption) {
  for (std::size_t i = 0; i < list.size(); ++i) {
    if (list[i].Caption == caption) return i;
  }
  return std::nullopt;
}

}  // namespace tunevine
