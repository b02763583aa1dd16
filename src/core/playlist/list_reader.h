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

// Reads the body of an open list file in any of its three forms (parseAnyListBody) and
// appends its rows, each rsUntouched or rsDeleted.
TReadOutcome skaityti(IByteSource& source, std::string_view listFileName, TPlaylistRows& rows,
                      PathStyle style = kNativePathStyle);

struct TLoadResult {
  TReadOutcome outcome = TReadOutcome::ok;
  std::string_view failedStep;  // behind a fileIOError: "Cannot open file", "Cannot read file"...
  std::string reason;           // the system's reason behind a fileIOError
};

// How a list that is a pipe or a FIFO is read. The window must never hang on one (a FIFO
// picked in the open dialog), so it takes only what is there when it looks; the command
// line tool reads it to its end, as any program reads its input.
enum class TPipeReading { whatIsThere, toTheEnd };

// Opens the named list file, reads it with skaityti and closes it. A character or block
// device is no list: "Unknown file type." at once, without reading it.
TLoadResult loadListFile(const std::string& fileName, TPlaylistRows& rows,
                         PathStyle style = kNativePathStyle,
                         TPipeReading pipes = TPipeReading::whatIsThere);

// The same for a list that is open already (standard input, say), read to its end as the
// descriptor allows; listFileName completes relative path lines. The descriptor stays open.
TLoadResult loadListFromDescriptor(int fd, std::string_view listFileName, TPlaylistRows& rows,
                                   PathStyle style = kNativePathStyle);

}  // namespace tunevine
