#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace tunevine {

// File > "Recent lists": the lists last opened or saved, newest first, each once.
class TRecentLists {
 public:
  static constexpr std::size_t kMaxLists = 10;

  TRecentLists() = default;
  // Names as stored: repeats after the first and any beyond the tenth are dropped.
  explicit TRecentLists(const std::vector<std::string>& names);

  const std::vector<std::string>& names() const { return names_; }
  // The list goes first; the oldest leaves when there are more than ten.
  void add(const std::string& name);
  void remove(const std::string& name);
  void clear() { names_.clear(); }

 private:
  std::vector<std::string> names_;
};

}  // namespace tunevine
