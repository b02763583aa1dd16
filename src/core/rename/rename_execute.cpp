/*
 * Carries out a batch of renames without replacing existing files, also where a target is a name
 * that another file of the batch still holds. run first records which file each move starts from,
 * then attempts the moves in order. A move whose target is held by one not yet done waits, and is
 * taken up again once that one succeeds; moves that wait for each other in a ring are turned
 * through a temporary name. state_, blocker_ and waiter_ keep these links, indexed like the moves.
 * Results go through succeed and failOne, which also report progress.
 */
#include "core/rename/rename_execute.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <map>
#include <optional>
#include <unordered_map>

#include "core/fileops/rename_into_place.h"
#include "core/rename/rename_plan.h"

namespace tunevine {

namespace {

std::string quoted(std::string_view path) {
  return "\"" + std::string(path) + "\"";
}

std::string failureText(const std::string& from, const std::string& to, int error) {
  return "Cannot rename " + quoted(from) + " to " + quoted(to) + ": " + std::strerror(error);
}

// Whether the folder lists an entry spelled exactly so.
bool folderLists(const std::string& path) {
  // The entries are read because a folder that takes two spellings as one name would answer lstat
  // for either. A folder that cannot be opened counts as not listing the name.
  const std::string folder(folderPartOf(path));
  const std::string_view name = namePartOf(path);
  DIR* dir = ::opendir(folder.empty() ? "/" : folder.c_str());
  if (!dir) return false;
  bool found = false;
  while (const dirent* entry = ::readdir(dir)) {
    if (name == entry->d_name) {
      found = true;
      break;
    }
  }
  ::closedir(dir);
  return found;
}

// A link whose text is a path relative to its folder ("song.mp3", "../x/song.mp3") names
// another file, or none, once it stands in another folder.
bool isLinkFromItsFolderLeavingIt(const TRenameMove& move) {
  if (folderPartOf(move.from) == folderPartOf(move.to)) return false;
  // One byte is enough: readlink cuts the text to the buffer, and returns -1 for what is not a
  // link.
  char first = 0;
  return ::readlink(move.from.c_str(), &first, 1) == 1 && first != '/';
}

// A move starts as pending, may pass through waiting and ends as done or failed. One that a stop
// request cuts off keeps its state and the outcome it was created with.
enum class TState : std::uint8_t { pending, waiting, done, failed };

// Serves a single run, which moves the result out. The moves and both callbacks are only referred
// to, so they must outlive it.
class TExecutor {
 public:
  TExecutor(std::span<const TRenameMove> moves, const std::function<bool()>& stopRequested,
            const std::function<void(std::size_t)>& progress)
      : moves_(moves),
        stopRequested_(stopRequested),
        progress_(progress),
        state_(moves.size(), TState::pending),
        blocker_(moves.size()),
        waiter_(moves.size()),
        files_(moves.size()) {
    result_.outcomes.resize(moves.size());
  }

  TRenameExecution run() {
    sourceOf_.reserve(moves_.size());
    for (std::size_t i = 0; i < moves_.size(); ++i) {
      std::optional<TFileState> seen = moves_[i].seen;
      if (!seen) {
        struct stat info;
        if (::lstat(moves_[i].from.c_str(), &info) != 0) {
          fail(i, failureText(moves_[i].from, moves_[i].to, errno));
          continue;
        }
        seen = TFileState{{info.st_dev, info.st_ino}, info.st_size, info.st_mtim};
      }
      files_[i] = {moves_[i].from, moves_[i].to, seen->identity, seen->size, seen->modified};
      // Entered for the whole batch before the first rename. A rename keeps the inode, so the
      // identity still leads to the move afterwards. A link refused just below is entered too, so
      // a move that wants its name is told the name is still taken.
      sourceOf_.emplace(files_[i].identity, i);
      if (isLinkFromItsFolderLeavingIt(moves_[i])) {
        fail(i, "Cannot rename " + quoted(moves_[i].from) + " to " + quoted(moves_[i].to) +
                    ": it is a link that names its file from its own folder, and would name "
                    "nothing from another one");
      }
    }
    bool stopped = false;
    for (std::size_t i = 0; i < moves_.size() && !stopped; ++i) {
      if (state_[i] != TState::pending) continue;
      if (stopRequested_ && stopRequested_()) stopped = true;
      if (!stopped) attempt(i);
    }
    // What still waits waits in a cycle: each name is wanted by one move only.
    for (std::size_t i = 0; i < moves_.size() && !stopped; ++i) {
      if (state_[i] != TState::waiting) continue;
      if (stopRequested_ && stopRequested_()) stopped = true;
      if (!stopped) turnCycle(i);
    }
    return std::move(result_);
  }

 private:
  // Tries a move and then, along the chain, the one waiting for the name it gave up. With a to b
  // and b to c, the first finds b taken and waits; the second succeeds, and waiter_ leads back to
  // the first, which now finds b free.
  void attempt(std::size_t first) {
    std::optional<std::size_t> next = first;
    while (next) {
      const std::size_t i = *next;
      next.reset();
      const TRenameMove& move = moves_[i];
      int error = renameMakingFolders(move.from, move.to);
      if (error == 0) {
        succeed(i);
        next = waiter_[i];
        continue;
      }
      if (error == EEXIST) {
        const std::optional<std::size_t> other = sourceHolding(move.to);
        // The file itself holds the target, as when song.mp3 becomes Song.mp3 in a folder that
        // takes both as one name.
        if (other == i) {
          renameCaseOnly(i);
          if (state_[i] == TState::done) next = waiter_[i];
          continue;
        }
        if (other && (state_[*other] == TState::pending || state_[*other] == TState::waiting)) {
          state_[i] = TState::waiting;
          blocker_[i] = *other;
          // There is room for one waiter per move, which is enough only while no two moves want
          // the same target.
          waiter_[*other] = i;
          continue;
        }
        if (other) {
          fail(i, "Cannot rename " + quoted(move.from) + ": " + quoted(move.to) +
                      " is still taken, its own file could not be renamed");
          continue;
        }
      }
      fail(i, error == EEXIST ? "Cannot rename " + quoted(move.from) + ": " + quoted(move.to) +
                                    " exists and is not one of the files renamed"
                              : failureText(move.from, move.to, error));
    }
  }

  // The move whose source holds the name now, if one does: by the inode, or where the folder
  // takes names that differ in case or normal form as one, by the name (FUSE file systems
  // may give one file other inode numbers by other spellings).
  std::optional<std::size_t> sourceHolding(const std::string& path) {
    if (const std::optional<TFileIdentity> holder = fileIdentityAt(path)) {
      const auto found = sourceOf_.find(*holder);
      if (found != sourceOf_.end()) return found->second;
    }
    const std::string folder(folderPartOf(path));
    const TTargetRules rules = rulesOf_(folder);
    if (!rules.foldsCase) return std::nullopt;
    // Built once, when a folder that folds case first needs it, from the paths the moves started
    // with. Moves already done stay in it, so the caller has to look at the state of the move it
    // gets.
    if (!foldedReady_) {
      foldedReady_ = true;
      for (std::size_t m = 0; m < moves_.size(); ++m) {
        const std::string from(folderPartOf(moves_[m].from));
        const TTargetRules fromRules = rulesOf_(from);
        if (fromRules.foldsCase)
          sourceOfKey_.emplace(from + "/" + nameKey(namePartOf(moves_[m].from), fromRules), m);
      }
    }
    const auto found = sourceOfKey_.find(folder + "/" + nameKey(namePartOf(path), rules));
    if (found == sourceOfKey_.end()) return std::nullopt;
    return found->second;
  }

  int renameMakingFolders(const std::string& from, const std::string& to) {
    // ENOENT can mean a missing source or a missing target folder. Folders are made only where
    // access still finds the source, and then the rename is tried once more.
    int error = renameWithoutReplacing(from.c_str(), to.c_str());
    if (error == ENOENT && ::access(from.c_str(), F_OK) == 0 && makeFolders(folderPartOf(to)))
      error = renameWithoutReplacing(from.c_str(), to.c_str());
    return error;
  }

  bool makeFolders(std::string_view folder) {
    if (folder.empty()) return true;
    const std::string path(folder);
    struct stat info;
    if (::lstat(path.c_str(), &info) == 0) return S_ISDIR(info.st_mode);
    // Parents are made first, so madeFolders lists /m/a before /m/a/b.
    if (!makeFolders(folderPartOf(folder))) return false;
    // A name that came into being since the lstat above is accepted, but not recorded as made by
    // this batch.
    if (::mkdir(path.c_str(), 0777) != 0) return errno == EEXIST;
    result_.batch.madeFolders.push_back(path);
    return true;
  }

  // A free name in the folder of path, taken by renaming path there.
  std::optional<std::string> toTemporaryName(const std::string& path, int& error) {
    const std::string folder(folderPartOf(path));
    for (int attempt = 0; attempt < 100; ++attempt) {
      // Staying in the folder keeps the file on its file system. The counter runs on through the
      // whole batch, so a name found taken is not tried again.
      std::string temporary = folder + "/.tunevine-rename-" + std::to_string(::getpid()) + "-" +
                              std::to_string(temporaries_++);
      error = renameWithoutReplacing(path.c_str(), temporary.c_str());
      if (error == 0) return temporary;
      if (error != EEXIST) return std::nullopt;
    }
    return std::nullopt;
  }

  // Only the case (or normal form) of the name changes, and the folder takes both as one
  // name: through a temporary name, then read back.
  void renameCaseOnly(std::size_t i) {
    const TRenameMove& move = moves_[i];
    int error = 0;
    const std::optional<std::string> temporary = toTemporaryName(move.from, error);
    if (!temporary) return fail(i, failureText(move.from, move.to, error));
    error = renameWithoutReplacing(temporary->c_str(), move.to.c_str());
    // A rename can report success while the old spelling stays; only the folder's listing shows
    // which one was kept.
    if (error == 0 && folderLists(move.to)) return succeed(i);
    // The file stands at the target if the second rename went through, otherwise still at the
    // temporary name; it is sent back from wherever it is.
    const int back =
        renameWithoutReplacing((error == 0 ? move.to : *temporary).c_str(), move.from.c_str());
    (void)back;
    fail(i, error != 0 ? failureText(move.from, move.to, error)
                       : "Cannot rename " + quoted(move.from) + " to " + quoted(move.to) +
                             ": the file system keeps the name as it was");
  }

  // Follows blocker_ from first until it is back there, so it must be called only for a closed
  // ring, then works from the end. For a to b, b to c and c to a: a goes to the temporary name, c
  // to a, b to c, and the temporary name to b, so each target is free when its turn comes.
  void turnCycle(std::size_t first) {
    std::vector<std::size_t> cycle{first};
    for (std::size_t at = *blocker_[first]; at != first; at = *blocker_[at]) cycle.push_back(at);
    struct TStep {
      std::string from, to;
    };
    std::vector<TStep> steps;
    int error = 0;
    std::size_t failedMove = first;
    std::optional<std::string> temporary = toTemporaryName(moves_[first].from, error);
    if (temporary) {
      steps.push_back({moves_[first].from, *temporary});
      for (std::size_t k = cycle.size() - 1; k >= 1 && error == 0; --k) {
        const TRenameMove& move = moves_[cycle[k]];
        error = renameMakingFolders(move.from, move.to);
        if (error == 0) steps.push_back({move.from, move.to});
        // Set after each try, so when an error ends the loop it names the move that met it.
        failedMove = cycle[k];
      }
      if (error == 0) {
        error = renameMakingFolders(*temporary, moves_[first].to);
        failedMove = first;
      }
    }
    if (error == 0) {
      // Reported only now, because until the last rename went through the whole ring could still
      // be turned back.
      for (std::size_t k = cycle.size() - 1; k >= 1; --k) succeed(cycle[k]);
      return succeed(first);
    }
    // Undone from the last step to the first, since each step took the name that the one before it
    // had freed.
    for (auto step = steps.rbegin(); step != steps.rend(); ++step)
      (void)renameWithoutReplacing(step->to.c_str(), step->from.c_str());
    for (const std::size_t member : cycle) {
      // failOne and not fail: the waiters here are members of the ring themselves, and fail would
      // count them twice in the progress.
      failOne(member, member == failedMove
                          ? failureText(moves_[member].from, moves_[member].to, error)
                          : "Cannot rename " + quoted(moves_[member].from) +
                                ": the files it trades names with could not all be renamed");
    }
  }

  void succeed(std::size_t i) {
    state_[i] = TState::done;
    result_.outcomes[i] = {TMoveResult::done, {}};
    // Moves the record out, so this may run only once for a move.
    result_.batch.files.push_back(std::move(files_[i]));
    if (progress_) progress_(++finished_);
  }

  void failOne(std::size_t i, std::string reason) {
    state_[i] = TState::failed;
    result_.outcomes[i] = {TMoveResult::failed, std::move(reason)};
    if (progress_) progress_(++finished_);
  }

  // The moves that waited for this one's name cannot have it.
  void fail(std::size_t i, std::string reason) {
    failOne(i, std::move(reason));
    // The failed file keeps its name, so its waiter keeps its own too, and so on down the chain.
    // Each is marked failed before the walk goes on, which ends it even in a ring.
    for (auto at = waiter_[i]; at && state_[*at] == TState::waiting; at = waiter_[*at]) {
      failOne(*at, "Cannot rename " + quoted(moves_[*at].from) + ": " + quoted(moves_[*at].to) +
                       " is still taken, its own file could not be renamed");
    }
  }

  std::span<const TRenameMove> moves_;
  const std::function<bool()>& stopRequested_;
  const std::function<void(std::size_t)>& progress_;
  std::vector<TState> state_;
  std::vector<std::optional<std::size_t>> blocker_;
  std::vector<std::optional<std::size_t>> waiter_;
  std::vector<TRenamedFile> files_;
  std::unordered_map<TFileIdentity, std::size_t, TFileIdentityHash> sourceOf_;
  TTargetRulesOf rulesOf_ = diskTargetRules();
  bool foldedReady_ = false;
  std::map<std::string, std::size_t> sourceOfKey_;
  TRenameExecution result_;
  // Moves done or failed so far; those cut off by a stop are not counted.
  std::size_t finished_ = 0;
  unsigned temporaries_ = 0;
};

}  // namespace

TRenameExecution executeRenames(std::span<const TRenameMove> moves,
                                const std::function<bool()>& stopRequested,
                                const std::function<void(std::size_t)>& progress) {
  // The executor lives until the end of this statement, so the callbacks it refers to, even
  // defaulted ones, are still there while it runs.
  return TExecutor(moves, stopRequested, progress).run();
}

}  // namespace tunevine
