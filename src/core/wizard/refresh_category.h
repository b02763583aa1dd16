#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/document/row_status.h"

namespace tunevine {

// One entry of the wizard's two lists: a row status together with the removed mark. Every
// row belongs to exactly one category.
struct TRefreshCategory {
  std::string Caption;
  TRowStatus Status = rsUntouched;
  bool Removed = false;
  bool Selected = false;  // the entry's selection in its list, which the moves act on

  friend bool operator==(const TRefreshCategory&, const TRefreshCategory&) = default;
};

using TCategoryList = std::vector<TRefreshCategory>;

// The five categories of the window, in their order: deleted, moved, copied, untouched and
// not found files, none removed.
TCategoryList windowCategories();

// Done once, at the main window's first activation: for k from 1 to 5 inserts at position
// k + 5 (counted from 1) "Removed " and the lower-cased caption of the entry at position k,
// with its status and the removed flag. A list of fewer than five entries is left alone.
void addRemovedCategories(TCategoryList& list);

// Moves the selected entries of from to the end of to, unselected, in their order; the
// entries left in from keep theirs. Both wizard buttons and both drops do this.
void moveSelectedCategories(TCategoryList& from, TCategoryList& to);

// The position of the entry with exactly this caption, if any.
std::optional<std::size_t> findCategory(const TCategoryList& list, std::string_view caption);

}  // namespace tunevine
