#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/app/rules_mode.h"
#include "core/fileops/target_names.h"
#include "core/intake/audio_tags.h"
#include "core/rename/rename_paths.h"
#include "core/rename/rename_pattern.h"

namespace tunevine {

// What the rename tool does with one row, decided before the disk is touched (failed only
// after).
enum class TRenameStatus : std::uint8_t {
  same,       // the name does not change
  rename,     // renamed as the pattern says
  sanitised,  // renamed, with characters the target refuses replaced
  truncated,  // renamed, cut to the target's longest name
  collision,  // rows of the batch want one name: none of them is renamed
  exists,     // a file outside the batch has the name: left as it is
  missing,    // no file at the row's Location
  failed,     // the rename was tried and did not happen
};

std::string_view renameStatusName(TRenameStatus status);
// Whether the row's file is to be renamed.
bool renameWanted(TRenameStatus status);

// One row's file as the plan sees it: its Location and the tags read from it.
struct TRenameSource {
  std::string location;
  TAudioTags tags;
};

// The values of the fields for a file at path with these tags.
TRenameFieldValues renameFieldValues(std::string_view path, const TAudioTags& tags);

// The tags of each file read in the mode, as the plan wants them (a file that cannot be
// read gives empty tags; the plan then finds it missing or renames it from what it has).
// keepGoing is asked before each file; false stops and gives the sources read so far.
std::vector<TRenameSource> readRenameSources(std::span<const std::string> locations,
                                             TRulesMode mode,
                                             const std::function<bool(std::size_t)>& keepGoing);

struct TPlannedRename {
  std::string from;  // the row's Location
  std::string to;    // where the pattern puts the file; empty when missing
  TRenameStatus status = TRenameStatus::same;
  std::string reason;                // why it failed, after execution
  std::optional<TFileState> source;  // the file at from as the plan found it
};

// The name rules of a folder (a path): the disk's by default, a fixed set in tests.
using TTargetRulesOf = std::function<TTargetRules(const std::string& folder)>;
TTargetRulesOf diskTargetRules();

// Plans the batch: one entry per source, in order. Names are judged by the rules of the
// file's folder; rows of one file share its plan. A row left unrenamed keeps its name, and
// may so block others: the batch is judged again until nothing changes.
std::vector<TPlannedRename> planRename(const TRenamePattern& pattern,
                                       std::span<const TRenameSource> sources,
                                       const TTargetRulesOf& rulesOf = diskTargetRules());

}  // namespace tunevine
