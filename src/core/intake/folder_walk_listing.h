#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tunevine {

// The entries of one folder in the order the system's enumeration gives them, without "."
// and "..". Hidden (dot) entries are listed. Each name carries the kind the enumeration
// reported, so that most entries need no further look at the disk.
class TFolderListing {
 public:
  enum class TKind : std::uint8_t { file, folder, unknown };  // unknown: a link, or not told

  // Reads the folder open at fd and closes fd. Throws TSystemError naming path when the
  // enumeration fails.
  static TFolderListing read(int fd, std::string_view path);

  std::size_t size() const { return entries_.size(); }
  std::string_view name(std::size_t index) const {
    const TEntry& entry = entries_[index];
    return std::string_view(names_).substr(entry.begin, entry.length);
  }
  TKind kind(std::size_t index) const { return entries_[index].kind; }

  // Puts the entries in natural name order (compareNaturally), as file managers show them.
  void sortNaturally();

 private:
  struct TEntry {
    std::uint32_t begin;
    std::uint32_t length;
    TKind kind;
  };
  std::string names_;  // all names, back to back
  std::vector<TEntry> entries_;
};

// The names in the named folder, in enumeration order, without "." and "..". Throws
// TSystemError naming the folder when it cannot be opened or read.
std::vector<std::string> listfolder(std::string_view folder);

}  // namespace tunevine
