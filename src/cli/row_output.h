#pragma once

#include <string>

#include "cli/command.h"
#include "core/document/document.h"

namespace tunevine::cli {

// The -o word that sends the list itself to standard output, in place of the row lines.
inline constexpr std::string_view kListToStandardOutput = "-";

// Prints a row line per row, in order; nothing when "-o -" sends the list to standard
// output instead.
void printRows(const TDocument& rows, const std::string& outputFile, TCliStreams& io);

// Writes the rows as a list where -o says, when it says anywhere: "-" is standard output,
// and so is a name for the file standard output goes to (/dev/stdout), after the row lines;
// any other name is written as Save As does, except that a device or FIFO (or a link to
// one) is written into as a stream. A list into standard output as such has absolute paths
// unless --relative asks for them from the current folder; one into a file named by -o
// keeps the list's form (as Save does) with relative paths from that file's folder. Returns the
// exit status: a failed write is reported on stderr with the file and the system's reason.
int writeRowsIfAsked(const TDocument& rows, const std::string& outputFile, TCliStreams& io);

// Both, the usual ending of a command that makes rows.
int printAndWriteRows(const TDocument& rows, const std::string& outputFile, TCliStreams& io);

}  // namespace tunevine::cli
