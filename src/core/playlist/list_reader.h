#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "core/app/path_style.h"
#include "core/app/playlist_row.h"
#include "core/app/playlist_rows.h"
#include "core/playlist/byte_source.h"

namespace tunevine {

enum class TReadOutcome { ok, fileIOError, unknownFileType };

// The text the user is shown for a failed read: "File I/O error." or "Unknown file type.".
std::string_view readOutcomeMessage(TReadOutcome outcome);

// Parses an extended M3U body into rows, without looking at the disk: statuses are left
// rsUntouched. Relative path lines are completed with the folder of listFileName. Rows
// parsed before a read failure or a wrong header are kept in out.
TReadOutcome parseListBody(IByteSource& source, std::string_view listFileName, PathStyle style,
                           std::vector<TPlaylistRow>& out);

// Gives each row rsUntouched when its file exists, otherwise missingStatus. Long lists are
// tested on several threads; the result is the same as one pass in order.
void applyExistenceStatus(std::vector<TPlaylistRow>& rows, TRowStatus missingStatus);

// Reads the body of an open list file and appends its rows, each rsUntouched or rsDeleted.
TReadOutcome skaityti(IByteSource& source, std::string_view listFileName, TPlaylistRows& rows,
                      PathStyle style = kNativePathStyle);

struct TLoadResult {
  TReadOutcome outcome = TReadOutcome::ok;
  std::string reason;  // the system's reason behind a fileIOError
};

// Opens the named list file, reads it with skaityti and closes it.
TLoadResult loadListFile(const std::string& fileName, TPlaylistRows& rows,
                         PathStyle style = kNativePathStyle);

}  // namespace tunevine
