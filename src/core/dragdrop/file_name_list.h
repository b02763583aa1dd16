#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "core/files/path_style.h"

namespace tunevine {

// The names a drag offers, in ascending order of the user's locale ignoring letter case, an
// empty name first. What counts as a repeat follows the path style: Windows file names
// ignore case, so a name equal to one held but for case names the same file and is left out
// (the spelling added first stays); POSIX names do not, so only a byte-equal name repeats,
// and names equal but for case are ordered by their bytes so that the order stays total.
//
// Names are ordered in one batch when the list is next read, not one by one as they come:
// a drag of many rows adds them all before anything reads the list, and the locale's
// comparison is costly enough that the order is best found for all of them at once.
class TFileNameList {
 public:
  explicit TFileNameList(PathStyle style) : style_(style) {}

  void Add(std::string_view name) {
    names_.emplace_back(name);
    settled_ = false;
  }
  void Clear() {
    names_.clear();
    settled_ = true;
  }
  bool Empty() const { return names_.empty(); }
  std::size_t Count() const { return Names().size(); }
  const std::vector<std::string>& Names() const;

 private:
  PathStyle style_;
  // Read-only callers see the list ordered; the ordering is put off until one looks.
  mutable std::vector<std::string> names_;
  mutable bool settled_ = true;
};

}  // namespace tunevine
