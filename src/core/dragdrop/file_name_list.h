#pragma once

#include <cstddef>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "core/app/path_style.h"

namespace tunevine {

// The names a drag offers, kept in ascending order of the user's locale ignoring letter
// case, an empty name first. What counts as a repeat follows the path style: Windows file
// names ignore case, so a name equal to a held one but for case names the same file and is
// left out; POSIX names do not, so only a byte-equal name repeats, and names equal but for
// case are ordered by their bytes so that the order stays total.
class TFileNameList {
 public:
  explicit TFileNameList(PathStyle style) : names_(TOrder{style}) {}

  // False when the name repeats one already held.
  bool Add(std::string_view name) { return names_.emplace(name).second; }
  void Clear() { names_.clear(); }
  std::size_t Count() const { return names_.size(); }
  bool Empty() const { return names_.empty(); }
  std::vector<std::string> Names() const { return {names_.begin(), names_.end()}; }

  auto begin() const { return names_.begin(); }
  auto end() const { return names_.end(); }

 private:
  struct TOrder {
    PathStyle style;
    bool operator()(const std::string& a, const std::string& b) const;
  };
  std::set<std::string, TOrder> names_;
};

}  // namespace tunevine
