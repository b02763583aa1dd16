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
#include "core/files/unique_fd.h"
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

// Folders are held open by descriptor for at most this many levels above the one walked,
// and the chosen folder always: the walk needs a bounded number of descriptors however
// deep the tree goes, and a folder that is no longer held is opened again by name from the
// nearest one that is.
constexpr int kHeldLevels = 32;

class TFolderWalk {
 public:
  TFolderWalk(TDocument& rows, TRulesMode mode, const TScanHooks& hooks)
      : rows_(rows), mode_(mode), hooks_(hooks) {}

  TScanResult run(std::string_view folder) {
    const std::string chosen = logicalFolderPath(folder);
    enter(chosen, chosen);
    while (depth_ > 0) {
      if (hooks_.stopRequested && hooks_.stopRequested()) {
        result_.stopped = true;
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
    if (!isFolder(listing.kind(position), nameHere, joined)) {
      if (isAudioFileName(name, mode_)) addFile(name, nameHere, joined);
      ++position;
    } else if (extensionOf(name) == ".zip") {
      ++position;
    } else if (!enter(joined, name)) {
      ++position;  // already on the way down: a link back up the tree
    }
  }

  int here() const { return folders_[depth_].get(); }

  // Entries are looked at by name from the folder walked, held open: the same file, without
  // the system walking the whole path again. An entry that is gone or a link to nothing is
  // no folder; any other failure to look is the walk's end.
  bool isFolder(TFolderListing::TKind kind, const char* nameHere, const std::string& joined) const {
    if (kind == TFolderListing::TKind::folder) return true;
    if (kind == TFolderListing::TKind::file) return false;
    struct stat target;
    if (::fstatat(here(), nameHere, &target, 0) == 0) return S_ISDIR(target.st_mode);
    if (errno == ENOENT || errno == ENOTDIR || errno == ELOOP || errno == EACCES) return false;
    throwFileError("Cannot open file", joined, errno);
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
    const TAudioProbe probe = probeAudioFileAt(here(), nameHere, mode_);
    rows_.append(audioFileRow(name, joined, probe.exists ? rsUntouched : rsNotFound, probe.tags));
    ++result_.filesAdded;
    report();
    if (probe.openError != 0) throwFileError("Cannot open file", joined, probe.openError);
  }

  // Goes down into a folder (the chosen one: path absolute, opened as it is; a subfolder:
  // opened by its name from the folder walked). False when it is already on the way down.
  // Entering needs only the right to pass through the folder; one that may be entered but
  // not listed (refused) gives an empty listing and is done at once. Any other failure to
  // list it ends the walk with the reason: a folder whose files cannot be had is not empty.
  bool enter(const std::string& path, std::string_view openName) {
    const std::string name(openName);
    TUniqueFd fd(
        ::openat(depth_ == 0 ? AT_FDCWD : here(), name.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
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
    TFolderListing listing;
    const int listingFd = ::openat(fd.get(), ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (listingFd >= 0) {
      listing = TFolderListing::read(listingFd, path);
    } else if (errno != EACCES) {
      throwFileError("Cannot list folder", path, errno);
    } else if (TUniqueFd inside(::openat(fd.get(), ".", O_PATH | O_DIRECTORY | O_CLOEXEC));
               inside.get() < 0) {
      // Refused: the folder may not even be passed through, rather than only not listed.
      throwFileError(kEnterAction, path, errno);
    }
    if (mode_ == TRulesMode::modern) listing.sortNaturally();

    currentPath_ = path;
    ++depth_;
    positions_[depth_] = 0;
    if (listings_.size() <= static_cast<std::size_t>(depth_)) {
      listings_.resize(depth_ + 1);
      chain_.resize(depth_ + 1);
      while (folders_.size() <= static_cast<std::size_t>(depth_)) folders_.emplace_back(-1);
    }
    listings_[depth_] = std::move(listing);
    chain_[depth_] = identity;
    folders_[depth_] = std::move(fd);
    // The chosen folder stays held, for the way back up.
    if (const int dropped = depth_ - kHeldLevels; dropped > 1) folders_[dropped] = TUniqueFd(-1);
    ++result_.foldersEntered;
    report();
    return true;
  }

  // The folder is done: back up to the folder it was met in, and past its entry. The
  // parent's listing is kept from before rather than read again; the rows are the same.
  void leave() {
    const std::string parent = logicalParentOf(currentPath_);
    folders_[depth_] = TUniqueFd(-1);
    positions_[depth_] = 0;
    listings_[depth_] = TFolderListing();
    --depth_;
    if (depth_ > 0 && folders_[depth_].get() < 0) reopen(depth_, parent);
    currentPath_ = parent;
    ++positions_[depth_];
  }

  // Opens the folders of the levels down to level again, by their names from the nearest
  // level still held, and holds the deepest of them. Each must still be the folder it was.
  void reopen(int level, const std::string& path) {
    int held = level - 1;
    while (folders_[held].get() < 0) --held;
    for (int at = held + 1; at <= level; ++at) {
      const std::string name(listings_[at - 1].name(positions_[at - 1]));
      TUniqueFd fd(
          ::openat(folders_[at - 1].get(), name.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
      struct stat info;
      if (fd.get() < 0 || ::fstat(fd.get(), &info) != 0) throwFileError(kEnterAction, path, errno);
      if (!(TFolderIdentity{info.st_dev, info.st_ino} == chain_[at])) {
        throwFileError(kEnterAction, path, "A folder on the way was moved during the walk");
      }
      folders_[at] = std::move(fd);
      if (const int dropped = at - kHeldLevels; dropped > held && dropped > 1) {
        folders_[dropped] = TUniqueFd(-1);
      }
    }
  }

  void report() {
    if (hooks_.progress)
      hooks_.progress({result_.foldersEntered, result_.filesAdded, currentPath_});
  }

  TDocument& rows_;
  TRulesMode mode_;
  const TScanHooks& hooks_;
  TScanResult result_;

  int depth_ = 0;
  std::array<std::size_t, kScanLevels> positions_{};
  std::vector<TFolderListing> listings_;  // by level, kept while the level is walked
  std::vector<TFolderIdentity> chain_;    // by level: the folders on the way down
  std::vector<TUniqueFd> folders_;        // by level: held open, or -1
  std::string currentPath_;
};

}  // namespace

TScanResult scanfolder(std::string_view folder, TDocument& rows, TRulesMode mode,
                       const TScanHooks& hooks) {
  return TFolderWalk(rows, mode, hooks).run(folder);
}

}  // namespace tunevine
