#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <vector>

#include "core/order/row_sort.h"

namespace tunevine {

inline constexpr std::size_t kMaxSortKeys = 3;

// The keys dialog of "Sort list...", a window of its own behind this seam so that tests
// answer it by script.
class ISortDialog {
 public:
  virtual ~ISortDialog() = default;
  // Shows the dialog with the given keys (one to kMaxSortKeys) filled in; the keys chosen,
  // the first deciding first, or nothing when the user cancelled.
  virtual std::optional<std::vector<TSortKey>> chooseSortKeys(std::span<const TSortKey> shown) = 0;
};

}  // namespace tunevine
