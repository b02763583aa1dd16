#pragma once

#include <cstddef>
#include <functional>
#include <string_view>

#include "core/app/rules_mode.h"
#include "core/document/document.h"
#include "core/intake/folder_walk_listing.h"

namespace tunevine {

// Levels 0 to 1000 of the walk: 1 is the chosen folder, 0 is reached only on leaving it.
inline constexpr int kScanLevels = 1001;
inline constexpr int kDeepestScanLevel = kScanLevels - 1;

struct TScanProgress {
  std::size_t foldersEntered = 0;  // the chosen folder counts
  std::size_t filesAdded = 0;      // rows appended so far
  std::string_view folder;         // the folder being walked; valid during the call only
};

// How a caller watches and stops a walk, e.g. a progress dialog with a Cancel button.
struct TScanHooks {
  // Called after each folder entered and each row appended.
  std::function<void(const TScanProgress&)> progress;
  // Asked before each entry; true ends the walk there, keeping the rows appended so far.
  std::function<bool()> stopRequested;
};

struct TScanResult {
  std::size_t foldersEntered = 0;
  std::size_t filesAdded = 0;
  bool stopped = false;  // ended by stopRequested
};

// "Add recursive...": walks the folder and every folder below it, depth first, a subfolder
// walked where it is met, and appends a row to rows for each entry that is not a folder and
// whose name isAudioFileName takes in the mode: caption the name, Location the folder path
// joined with the name, status rsUntouched or rsNotFound, the columns its reader gives in the
// mode. A folder's entries are taken in natural name order (compareNaturally), or in the
// historic mode in the order the system lists them. A folder whose extension is ".zip" is
// not entered; neither is a folder already on the way down from the chosen one (a link
// cycle).
//
// The walk never changes the process's current folder: it goes down by descriptor, from
// each folder to the next by name, and back up to the folder an entry was met in, so a
// linked folder leads back where it was met. It holds at most a few dozen folders open
// however deep the tree. A relative folder is taken from the current folder.
//
// A folder that may be entered but not listed (the listing is refused) adds nothing, and
// the walk goes on; any other failure to list a folder ends the walk.
//
// Throws TSystemError (the path and the system's reason) when a folder cannot be entered or
// cannot be listed for any reason but a refusal, fails while it is listed, an entry cannot be
// looked at, a file that exists cannot be opened (its row is appended first, with empty tag
// columns and "Unknown"), or the tree goes deeper than level 1000. The rows appended before
// stay.
TScanResult scanfolder(std::string_view folder, TDocument& rows, TRulesMode mode,
                       const TScanHooks& hooks = {});

}  // namespace tunevine
