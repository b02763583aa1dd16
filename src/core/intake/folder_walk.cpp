#include "core/intake/folder_walk.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <string>
#include <utility>
#include <vector>

#include "core/app/system_error.h"
#include "core/app/unique_fd.h"
#include "core/intake/audio_file_reader.h"
#include "core/intake/audio_file_row.h"
#include "core/intake/folder_walk_path.h"

namespace tunevine {

namespace {

constexpr std::string_view kEnterAction = "Cannot enter folder";

struct TFolderIdentity {
  dev_t device;
  ino_t inode;
  bool operator==(const TFolderIdentity&) const = default;
};

class TFolderWalk {
 public:
  TFolderWalk(TPlaylistRows& rows, TRulesMode mode, const TScanHooks& hooks)
      : rows_(rows), mode_(mode), hooks_(hooks) {}

  TScanResult run(std::string_view folder) {
    const std::string chosen = logicalFolderPath(folder);
    enter(chosen, chosen);
    while (depth_ > 0) {
      if (hooks_.stopRequested && hooks_.stopRequested()) {
        result_.stopped = true;
        changeCurrentFolder(logicalParentOf(chosen));
        break;
      }
      step();
    }
    return result_;
  }

 private:
  void step() {
    const TFolderListing& listing = listings_[depth_];
    std::size_t& position = positions_[depth_];
    if (position >= listing.size()) {
      leave();
      return;
    }
    const std::string_view name = listing.name(position);
    const std::string joined = joinedPath(name);
    const char* nameHere = joined.c_str() + (joined.size() - name.size());
    if (!isFolder(listing.kind(position), nameHere)) {
      if (isAudioFileName(name, mode_)) addFile(name, nameHere, joined);
      ++position;
    } else if (extensionOf(name) == ".zip") {
      ++position;
    } else if (!enter(joined, name)) {
      ++position;  // already on the way down: a link back up the tree
    }
  }

  // Entries are looked at by name from the current folder, which is the folder of their
  // joined path: the same file, without the system walking the whole path again.
  static bool isFolder(TFolderListing::TKind kind, const char* nameHere) {
    if (kind == TFolderListing::TKind::folder) return true;
    if (kind == TFolderListing::TKind::file) return false;
    struct stat target;
    return ::stat(nameHere, &target) == 0 && S_ISDIR(target.st_mode);
  }

  std::string joinedPath(std::string_view name) const {
    std::string joined;
    joined.reserve(currentPath_.size() + 1 + name.size());
    joined.append(currentPath_);
    if (joined.back() != '/') joined += '/';
    joined.append(name);
    return joined;
  }

  void addFile(std::string_view name, const char* nameHere, const std::string& joined) {
    const TAudioProbe probe = probeAudioFile(nameHere, mode_);
    rows_.Append(audioFileRow(name, joined, probe.exists ? rsUntouched : rsNotFound, probe.tags));
    ++result_.filesAdded;
    report();
    if (probe.openError != 0) throwFileError("Cannot open file", joined, probe.openError);
  }

  // Goes down into a folder (the chosen one: path absolute, opened as it is; a subfolder:
  // opened by its name from the current folder). False when it is already on the way down.
  // Entering needs only the right to pass through the folder; one that may be entered but
  // not listed gives an empty listing and is done at once.
  bool enter(const std::string& path, std::string_view openName) {
    const std::string name(openName);
    TUniqueFd fd(::open(name.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
    if (fd.get() < 0) throwFileError(kEnterAction, path, errno);
    struct stat info;
    if (::fstat(fd.get(), &info) != 0) throwFileError(kEnterAction, path, errno);
    const TFolderIdentity identity{info.st_dev, info.st_ino};
    for (int level = 1; level <= depth_; ++level) {
      if (chain_[level] == identity) return false;
    }
    if (depth_ >= kDeepestScanLevel) {
      throw TSystemError(std::string(kEnterAction) + " \"" + path +
                         "\". The folder tree is deeper than 1000 levels");
    }
    if (::fchdir(fd.get()) != 0) throwFileError(kEnterAction, path, errno);
    const int listingFd = ::open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    TFolderListing listing =
        listingFd >= 0 ? TFolderListing::read(listingFd, path) : TFolderListing();
    if (mode_ == TRulesMode::modern) listing.sortNaturally();

    currentPath_ = path;
    ++depth_;
    positions_[depth_] = 0;
    if (listings_.size() <= static_cast<std::size_t>(depth_)) listings_.resize(depth_ + 1);
    if (chain_.size() <= static_cast<std::size_t>(depth_)) chain_.resize(depth_ + 1);
    listings_[depth_] = std::move(listing);
    chain_[depth_] = identity;
    ++result_.foldersEntered;
    report();
    return true;
  }

  // The folder is done: back up to the folder it was met in, by name, and past its entry.
  // The parent's listing is kept from before rather than read again; the rows are the same.
  void leave() {
    const std::string parent = logicalParentOf(currentPath_);
    changeCurrentFolder(parent);
    currentPath_ = parent;
    positions_[depth_] = 0;
    listings_[depth_] = TFolderListing();
    --depth_;
    ++positions_[depth_];
  }

  void report() {
    if (hooks_.progress)
      hooks_.progress({result_.foldersEntered, result_.filesAdded, currentPath_});
  }

  TPlaylistRows& rows_;
  TRulesMode mode_;
  const TScanHooks& hooks_;
  TScanResult result_;

  int depth_ = 0;
  std::array<std::size_t, kScanLevels> positions_{};
  std::vector<TFolderListing> listings_;  // by level, kept while the level is walked
  std::vector<TFolderIdentity> chain_;    // by level: the folders on the way down
  std::string currentPath_;
};

}  // namespace

TScanResult scanfolder(std::string_view folder, TPlaylistRows& rows, TRulesMode mode,
                       const TScanHooks& hooks) {
  return TFolderWalk(rows, mode, hooks).run(folder);
}

}  // namespace tunevine
