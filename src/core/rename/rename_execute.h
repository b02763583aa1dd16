#pragma once

#include <ctime>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "core/rename/rename_paths.h"

namespace tunevine {

// One file to give a new name: both paths whole, and the file as the caller last saw it
// at from (the plan did; the undo checked it), which spares looking again.
struct TRenameMove {
  std::string from;
  std::string to;
  std::optional<TFileState> seen = {};
};

enum class TMoveResult : std::uint8_t { done, failed, notTried };

struct TMoveOutcome {
  TMoveResult result = TMoveResult::notTried;
  std::string reason;  // failed: why, naming the file
};

// What a renamed file was when it got its new name: what its undo checks.
struct TRenamedFile {
  std::string from;
  std::string to;
  TFileIdentity identity;
  off_t size = 0;
  timespec modified{};
};

// One executed batch as its undo needs it: the files renamed, in the order they were, and
// the folders made for them (parents before children).
struct TRenameBatch {
  std::vector<TRenamedFile> files;
  std::vector<std::string> madeFolders;
};

struct TRenameExecution {
  std::vector<TMoveOutcome> outcomes;  // one per move, in the moves' order
  TRenameBatch batch;
};

// Renames the files without ever replacing a file that is not one of the moves' own: a
// target held by another move's source waits for it, a swap or a cycle goes through a
// temporary name in the same folder, and a name that differs only in case on a folder that
// folds case is taken in two steps and checked by reading the folder back. Missing folders
// on the way are made; a link that names its file relative to its own folder is not taken
// to another one, where it would name nothing. A move that fails leaves its file under its
// old name (a cycle that fails half-way is turned back whole), and the moves that waited for
// it fail too.
// stopRequested is asked between moves; what was not begun is notTried.
TRenameExecution executeRenames(std::span<const TRenameMove> moves,
                                const std::function<bool()>& stopRequested = {},
                                const std::function<void(std::size_t)>& progress = {});

}  // namespace tunevine
