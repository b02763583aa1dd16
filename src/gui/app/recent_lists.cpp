/*
 * Holds a short list of names without repeats, newest at the front, and loads stored names through
 * the same add that later use takes.
 */
#include "gui/app/recent_lists.h"

#include <algorithm>

namespace tunevine {

TRecentLists::TRecentLists(const std::vector<std::string>& names) {
  // Goes from last to first, so the first stored name ends up in front.
  for (auto name = names.rbegin(); name != names.rend(); ++name) add(*name);
}

void TRecentLists::add(const std::string& name) {
  remove(name);
  names_.insert(names_.begin(), name);
  if (names_.size() > kMaxLists) names_.resize(kMaxLists);
}

void TRecentLists::remove(const std::string& name) {
  names_.erase(std::remove(names_.begin(), names_.end(), name), names_.end());
}

}  // namespace tunevine
