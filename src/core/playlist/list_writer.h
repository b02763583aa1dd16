#pragma once

#include <string>

#include "core/app/playlist_rows.h"
#include "core/app/run_state.h"

namespace tunevine {

// Writes the rows as an extended M3U file: the header, then an info line and a path line
// for each row without the removed mark, every line ended by CR LF.
//
// The text goes to a temporary file beside the target, is flushed to disk and then renamed
// over it, so a failure leaves the old file as it was and no temporary file behind. A
// symlinked target is replaced at the file it points to, and keeps its permission bits.
// Throws TSystemError naming the file and the system's reason.
void writeListFile(const std::string& fileName, const TPlaylistRows& rows);

// writeListFile, then the file becomes the current list and the list counts as saved. On a
// failure the state is left as it was.
void saveas(const std::string& fileName, const TPlaylistRows& rows, TRunState& state);

}  // namespace tunevine
