/*
 * Turns the list word of a command into a load, and a failed load into text on stderr. Both
 * functions must be given the same word, since the report works out the source's name from it
 * again.
 */
#include "cli/list_input.h"

#include "core/app/current_folder.h"
#include "core/app/system_error.h"

namespace tunevine::cli {

namespace {

constexpr std::string_view kStandardInput = "-";

}  // namespace

TLoadResult loadListArgument(const std::string& word, TPlaylistRows& rows, TCliStreams& io) {
  if (word == kStandardInput) {
    // The completed path, such as /music/- when run in /music, is not opened here; the bytes come
    // from inFd.
    return loadListFromDescriptor(io.inFd, absoluteFromCurrentFolder(word), rows);
  }
  return loadListFile(absoluteFromCurrentFolder(word), rows, kNativePathStyle,
                      TPipeReading::toTheEnd);
}

int reportLoadFailure(const TLoadResult& loaded, const std::string& word, TCliStreams& io) {
  io.err << readOutcomeMessage(loaded.outcome) << '\n';
  if (loaded.outcome == TReadOutcome::fileIOError || loaded.outcome == TReadOutcome::lineTooLong) {
    const std::string name =
        word == kStandardInput ? "standard input" : absoluteFromCurrentFolder(word);
    io.err << fileErrorText(loaded.failedStep, name, loaded.reason) << '\n';
  }
  return kExitFailure;
}

}  // namespace tunevine::cli
