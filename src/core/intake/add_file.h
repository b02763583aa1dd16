#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "core/app/rules_mode.h"
#include "core/document/document.h"
#include "core/document/row_status.h"
#include "core/document/track.h"
#include "core/files/path_style.h"

namespace tunevine {

// The two roads by which single audio files become rows. They differ only in the status a
// missing file gets: the dialog lets through names at which nothing exists (rsNotFound);
// a drop has tested existence already, so a file missing by now has vanished (rsDeleted).
enum class TIntakeRoad { dialog, drop };

TRowStatus missingStatusOf(TIntakeRoad road);

// The row for one audio file: its name part as caption, the status from whether the file
// exists, the columns its reader gives in the mode, and the path exactly as received as
// "Location". A file that exists but cannot be opened throws TSystemError (the path and
// the system's reason); see appendAddedFile for the row it still gets.
TTrack AddFile(std::string_view path, TIntakeRoad road, TRulesMode mode,
               PathStyle style = kNativePathStyle);

// Appends the row AddFile builds. A file that exists but cannot be opened gets its row as
// the folder walk gives it (empty tag columns, "Unknown"), and then TSystemError ends the
// command: the row says the file is there, and the report says why its tags are not.
void appendAddedFile(TDocument& rows, std::string_view path, TIntakeRoad road, TRulesMode mode);
// The same row put where the track at place `before` stands (at the end from count() on).
void insertAddedFile(TDocument& rows, std::size_t before, std::string_view path, TIntakeRoad road,
                     TRulesMode mode);

// The drop road, for files dropped on the list and for those the program is started with:
// in order, each name at which an ordinary file exists becomes a row, the first where the
// track at place `before` stands (at the end from count() on) and each next one after it;
// folders and missing names are passed over. A file that exists but cannot be opened stops
// it with TSystemError after its row; the rows added before stay. Returns how many rows it
// added.
inline constexpr std::size_t kAtTheEnd = static_cast<std::size_t>(-1);
std::size_t addDroppedFiles(const std::vector<std::string>& paths, TDocument& rows, TRulesMode mode,
                            std::size_t before = kAtTheEnd);

}  // namespace tunevine
