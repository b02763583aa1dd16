/*
 * Gives the files of a rename batch their old names back. Each file is first compared with the
 * state noted in the batch; those that pass go, with from and to swapped, to executeRenames in one
 * call, and its outcomes are sorted into restored and notRestored. The batch's folders come last,
 * as rmdir only takes a folder the files have already left.
 */
#include "core/rename/rename_undo.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace tunevine {

namespace {

// An empty string means the file may go back. lstat looks at a symbolic link itself, not at what
// it points to.
std::string unchangedOrWhy(const TRenamedFile& file) {
  struct stat info;
  if (::lstat(file.to.c_str(), &info) != 0)
    return "\"" + file.to + "\" is not there any more: " + std::strerror(errno);
  // The inode alone would not show an edit made in place, hence size and time, to the nanosecond.
  const bool same = TFileIdentity{info.st_dev, info.st_ino} == file.identity &&
                    info.st_size == file.size && info.st_mtim.tv_sec == file.modified.tv_sec &&
                    info.st_mtim.tv_nsec == file.modified.tv_nsec;
  if (!same) return "\"" + file.to + "\" was changed after it was renamed";
  return {};
}

}  // namespace

TUndoResult undoRenameBatch(const TRenameBatch& batch, const std::function<bool()>& stopRequested,
                            const std::function<void(std::size_t, std::size_t)>& progress) {
  TUndoResult result;
  std::vector<TRenameMove> back;
  for (const TRenamedFile& file : batch.files) {
    if (std::string why = unchangedOrWhy(file); !why.empty()) {
      result.notRestored.push_back("Not renamed back to \"" + file.from + "\": " + why);
    } else {
      back.push_back({file.to, file.from, TFileState{file.identity, file.size, file.modified}});
    }
  }
  // The total counts only the files tried: of 10 files with 2 changed, progress runs up to 8.
  const TRenameExecution done = executeRenames(back, stopRequested, [&](std::size_t renamed) {
    if (progress) progress(renamed, back.size());
  });
  // Relies on outcomes holding one entry per move, in the order of back.
  for (std::size_t i = 0; i < back.size(); ++i) {
    const TMoveOutcome& outcome = done.outcomes[i];
    if (outcome.result == TMoveResult::done) {
      result.restored.push_back(back[i]);
    } else {
      result.notRestored.push_back(outcome.result == TMoveResult::failed
                                       ? outcome.reason
                                       : "Not renamed back to \"" + back[i].to +
                                             "\": the undo was stopped");
    }
  }
  result.batch = done.batch;
  // Deepest first; a folder that holds anything now stays.
  for (auto folder = batch.madeFolders.rbegin(); folder != batch.madeFolders.rend(); ++folder)
    (void)::rmdir(folder->c_str());
  return result;
}

}  // namespace tunevine
