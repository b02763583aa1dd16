/*
 * Keeps a folder's names in one string and describes each by offset, length and kind. read() fills
 * both from an open descriptor, and sorting then moves only the small entries while the name bytes
 * stay put. listfolder opens a folder by path, passes it through read() and copies the names out
 * in the order met.
 */
#include "core/intake/folder_walk_listing.h"

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "core/app/system_error.h"
#include "core/order/natural_order.h"

namespace tunevine {

namespace {

TFolderListing::TKind kindOf(unsigned char type) {
  switch (type) {
    case DT_DIR:
      return TFolderListing::TKind::folder;
    case DT_LNK:
    case DT_UNKNOWN:
      return TFolderListing::TKind::unknown;
    // Pipes, sockets and devices land here as well: file means no more than that the entry is not
    // a folder.
    default:
      return TFolderListing::TKind::file;
  }
}

}  // namespace

TFolderListing TFolderListing::read(int fd, std::string_view path) {
  DIR* folder = ::fdopendir(fd);
  if (!folder) {
    // A failed fdopendir leaves fd with the caller, so it is closed here, and errno is saved first
    // because close may change it.
    const int error = errno;
    ::close(fd);
    throwFileError("Cannot list folder", path, error);
  }
  TFolderListing listing;
  for (;;) {
    errno = 0;
    const dirent* entry = ::readdir(folder);
    if (!entry) break;
    const std::string_view name(entry->d_name);
    if (name == "." || name == "..") continue;
    // Offsets stay right when names_ reallocates, as views would not: "ab.mp3" then "c" gives
    // begin 0, length 6 and begin 6, length 1.
    listing.entries_.push_back({static_cast<std::uint32_t>(listing.names_.size()),
                                static_cast<std::uint32_t>(name.size()), kindOf(entry->d_type)});
    listing.names_.append(name);
  }
  const int error = errno;
  ::closedir(folder);
  if (error != 0) throwFileError("Cannot list folder", path, error);
  return listing;
}

void TFolderListing::sortNaturally() {
  std::sort(entries_.begin(), entries_.end(), [this](const TEntry& a, const TEntry& b) {
    const std::string_view all(names_);
    return compareNaturally(all.substr(a.begin, a.length), all.substr(b.begin, b.length)) < 0;
  });
}

std::vector<std::string> listfolder(std::string_view folder) {
  const std::string path(folder);
  const int fd = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) throwFileError("Cannot list folder", path, errno);
  const TFolderListing listing = TFolderListing::read(fd, path);
  std::vector<std::string> names;
  names.reserve(listing.size());
  for (std::size_t i = 0; i < listing.size(); ++i) names.emplace_back(listing.name(i));
  return names;
}

}  // namespace tunevine
