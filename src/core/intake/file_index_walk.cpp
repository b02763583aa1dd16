/*
 * Turns the chosen folders into a finished TFileIndex. Every chosen folder is opened first, then
 * they are walked in turn with one index and one set of folder identities between them, so trees
 * that overlap are indexed once. The walk alternates between taking the next subfolder of the top
 * frame and entering it, which lists it and pushes a frame of its own. Failures to open or read a
 * folder during the walk become notes in the index instead of errors thrown.
 */
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>
#include <string>
#include <unordered_set>
#include <vector>

#include "core/app/system_error.h"
#include "core/files/unique_fd.h"
#include "core/intake/file_index.h"
#include "core/intake/folder_walk.h"
#include "core/intake/folder_walk_path.h"

namespace tunevine {

namespace {

// An inode number is unique only within its device, so both are needed to tell two folders apart.
struct TFolderIdentity {
  dev_t device;
  ino_t inode;
  bool operator==(const TFolderIdentity&) const = default;
};

struct TFolderIdentityHash {
  std::size_t operator()(const TFolderIdentity& id) const {
    return std::hash<ino_t>()(id.inode) * 31 + std::hash<dev_t>()(id.device);
  }
};

// Depth first with a stack of open folders: a subfolder is opened from its parent's
// descriptor, so no path is resolved twice and the current folder stays where it is.
class TIndexWalk {
 public:
  explicit TIndexWalk(const TIndexHooks& hooks) : hooks_(hooks) {}

  TFileIndex run(std::span<const std::string> folders) {
    std::vector<std::pair<std::string, TUniqueFd>> chosen;
    for (const std::string& folder : folders) {
      std::string path = logicalFolderPath(folder);
      TUniqueFd fd(::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
      if (fd.get() < 0) throwFileError("Cannot open folder", path, errno);
      chosen.emplace_back(std::move(path), std::move(fd));
    }
    for (auto& [path, fd] : chosen) {
      // A stop abandons the remaining chosen folders too, yet finish() still runs, so what was
      // indexed so far can be looked up.
      if (!walk(path, std::move(fd))) break;
    }
    index_.finish();
    return std::move(index_);
  }

 private:
  struct TFrame {
    TUniqueFd fd;
    std::string path;
    std::vector<std::string> subfolders;
    std::size_t next = 0;
  };

  // False when stopped.
  bool walk(const std::string& path, TUniqueFd fd) {
    std::vector<TFrame> stack;
    enter(stack, path, std::move(fd));
    while (!stack.empty()) {
      // enter() at the end of the loop may grow the stack and move its frames, so this reference
      // and name below must not be used after that call.
      TFrame& frame = stack.back();
      if (frame.next == frame.subfolders.size()) {
        stack.pop_back();
        continue;
      }
      if (hooks_.stopRequested && hooks_.stopRequested()) {
        index_.markStopped();
        return false;
      }
      const std::string& name = frame.subfolders[frame.next++];
      std::string childPath = frame.path == "/" ? "/" + name : frame.path + "/" + name;
      // The stack's size is the level of the top frame, the chosen folder being level 1: with 1000
      // frames the child would be level 1001, so it is noted and not opened.
      if (stack.size() >= static_cast<std::size_t>(kDeepestScanLevel)) {
        index_.addSkippedFolder(std::move(childPath), "The folder tree is deeper than 1000 levels");
        continue;
      }
      TUniqueFd child(::openat(frame.fd.get(), name.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
      if (child.get() < 0) {
        index_.addSkippedFolder(std::move(childPath), systemReason(errno));
        continue;
      }
      enter(stack, std::move(childPath), std::move(child));
    }
    return true;
  }

  void enter(std::vector<TFrame>& stack, std::string path, TUniqueFd fd) {
    struct stat info;
    if (::fstat(fd.get(), &info) != 0) {
      index_.addSkippedFolder(std::move(path), systemReason(errno));
      return;
    }
    // The folder is marked before it is listed, so a link inside it that leads back here is
    // dropped when its turn comes.
    if (!seen_.insert({info.st_dev, info.st_ino}).second) return;  // met before, by a link
    TFrame frame{std::move(fd), std::move(path), {}, 0};
    list(frame);
    if (hooks_.progress) hooks_.progress({index_.folderCount(), index_.fileCount(), frame.path});
    stack.push_back(std::move(frame));
  }

  // Files go into the index at once; subfolders wait in the frame until the listing is done.
  void list(TFrame& frame) {
    const std::uint32_t folder = index_.addFolder(frame.path);
    // closedir closes the descriptor it was given, while the frame still needs its own to open the
    // subfolders from, so the listing gets a duplicate.
    TUniqueFd forListing(::dup(frame.fd.get()));
    DIR* listing = forListing.get() < 0 ? nullptr : ::fdopendir(forListing.get());
    if (!listing) {
      index_.addSkippedFolder(frame.path, systemReason(errno));
      return;
    }
    forListing.release();  // closedir closes it
    for (;;) {
      // readdir returns null both at the end and on failure, and only errno tells them apart;
      // kindOf may have left a value there from the entry before.
      errno = 0;
      const dirent* entry = ::readdir(listing);
      if (!entry) break;
      const std::string_view name(entry->d_name);
      if (name == "." || name == "..") continue;
      switch (kindOf(frame.fd.get(), entry)) {
        case TKind::file:
          index_.addFile(folder, name);
          break;
        case TKind::folder:
          frame.subfolders.emplace_back(name);
          break;
        case TKind::other:
          break;
      }
    }
    // What was listed before the failure stays in the index, so a folder can be both indexed and
    // noted as skipped.
    if (errno != 0) index_.addSkippedFolder(frame.path, systemReason(errno));
    ::closedir(listing);
  }

  enum class TKind { file, folder, other };

  static TKind kindOf(int folderFd, const dirent* entry) {
    switch (entry->d_type) {
      case DT_REG:
        return TKind::file;
      case DT_DIR:
        return TKind::folder;
      case DT_LNK:
      // Some file systems do not report the type, so these entries cost a further look; a link to
      // nothing ends up as other and is not noted.
      case DT_UNKNOWN: {
        struct stat target;  // a link counts as what it names
        if (::fstatat(folderFd, entry->d_name, &target, 0) != 0) return TKind::other;
        if (S_ISREG(target.st_mode)) return TKind::file;
        return S_ISDIR(target.st_mode) ? TKind::folder : TKind::other;
      }
      default:
        return TKind::other;
    }
  }

  const TIndexHooks& hooks_;
  TFileIndex index_;
  std::unordered_set<TFolderIdentity, TFolderIdentityHash> seen_;
};

}  // namespace

TFileIndex indexFolders(std::span<const std::string> folders, const TIndexHooks& hooks) {
  return TIndexWalk(hooks).run(folders);
}

}  // namespace tunevine
