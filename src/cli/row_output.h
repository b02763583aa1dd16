#pragma once

#include <string>

#include "cli/command.h"
#include "core/app/playlist_rows.h"

namespace tunevine::cli {

// Prints a row line per row, in order.
void printRows(const TPlaylistRows& rows, TCliStreams& io);

// Writes the rows to outputFile as Save As does, when one is named. Returns the exit status:
// a failed write is reported on stderr with the file and the system's reason.
int writeRowsIfAsked(const TPlaylistRows& rows, const std::string& outputFile, TCliStreams& io);

}  // namespace tunevine::cli
