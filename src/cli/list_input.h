#pragma once

#include <string>

#include "cli/command.h"
#include "core/document/document.h"
#include "core/playlist/list_reader.h"

namespace tunevine::cli {

// Reads the list a command names as the window's Open reads it, except that a pipe or FIFO
// is read to its end, and "-" is standard input (its relative path lines completed from
// the current folder).
TLoadResult loadListArgument(const std::string& word, TDocument& rows, TCliStreams& io);

// Reports a failed load on stderr with the window's own text ("File I/O error." or "Unknown
// file type."); behind an I/O error or a line too long a second line names the file and the
// reason. Returns kExitFailure.
int reportLoadFailure(const TLoadResult& loaded, const std::string& word, TCliStreams& io);

}  // namespace tunevine::cli
