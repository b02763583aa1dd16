#include "core/dragdrop/file_name_list.h"

#include <algorithm>

#include "core/app/text_collation.h"

namespace tunevine {

const std::vector<std::string>& TFileNameList::Names() const {
  if (settled_) return names_;
  const PathStyle style = style_;
  const auto before = [style](const std::string& a, const std::string& b) {
    const int caseBlind = compareIgnoringCase(a, b);
    if (caseBlind != 0 || style == PathStyle::windows) return caseBlind < 0;
    return a < b;
  };
  // Stable, so of names that repeat each other the one added first leads and stays.
  std::stable_sort(names_.begin(), names_.end(), before);
  const auto repeats = [&before](const std::string& kept, const std::string& next) {
    return !before(kept, next);
  };
  names_.erase(std::unique(names_.begin(), names_.end(), repeats), names_.end());
  settled_ = true;
  return names_;
}

}  // namespace tunevine
