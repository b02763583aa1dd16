#pragma once

#include <functional>
#include <string>
#include <vector>

#include "core/rename/rename_execute.h"

namespace tunevine {

struct TUndoResult {
  std::vector<TRenameMove> restored;     // from the new name back to the old one
  std::vector<std::string> notRestored;  // one line per file left as it is, saying why
  // The renames the undo made, as a batch of their own: undone in turn, they do the first
  // batch's renames again.
  TRenameBatch batch;
};

// Renames back every file of the batch that is still the file renamed (same inode, size and
// modification time at its new name), as one batch (a swap is undone as safely as it was
// done), and removes the folders the batch made where they are empty again. A file changed
// or gone since, or whose old name is taken now, stays and is named. progress is told how
// many of the files it tries are done, as the renames' is.
TUndoResult undoRenameBatch(
    const TRenameBatch& batch, const std::function<bool()>& stopRequested = {},
    const std::function<void(std::size_t done, std::size_t total)>& progress = {});

}  // namespace tunevine
