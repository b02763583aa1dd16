#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "core/app/path_style.h"
#include "core/app/playlist_row.h"
#include "core/app/playlist_rows.h"
#include "core/app/row_status.h"

namespace tunevine {

// The two roads by which single audio files become rows. They differ only in the status a
// missing file gets: the dialog lets through names at which nothing exists (rsNotFound);
// a drop has tested existence already, so a file missing by now has vanished (rsDeleted).
enum class TIntakeRoad { dialog, drop };

TRowStatus missingStatusOf(TIntakeRoad road);

// The row for one audio file: its name part as caption, an empty "Length", the status
// from whether the file exists, the ID3v1 fields and genre name, and the path exactly as
// received as "Location". The row is complete before it is returned, so a file that
// exists but cannot be opened (readtag throws TSystemError) leaves no half-built row.
TPlaylistRow AddFile(std::string_view path, TIntakeRoad road, PathStyle style = kNativePathStyle);

// The drop road, for files dropped on the list and for those the program is started with:
// in order, each name at which an ordinary file exists becomes a row; folders and missing
// names are passed over. A file that exists but cannot be opened stops it with
// TSystemError; the rows appended before stay.
void addDroppedFiles(const std::vector<std::string>& paths, TPlaylistRows& rows);

}  // namespace tunevine
