/*
 * Loads the list a command names, from a file or from standard input, and words the failure if
 * there is one. Loading also records in io how a list written later should look.
 */
#include "cli/list_input.h"

#include "core/app/system_error.h"
#include "core/files/current_folder.h"

namespace tunevine::cli {

namespace {

constexpr std::string_view kStandardInput = "-";

}  // namespace

TLoadResult loadListArgument(const std::string& word, TDocument& rows, TCliStreams& io) {
  TListReadOptions options = readOptionsOf(io.mode);
  if (io.encoding) {
    options.infoEncoding = *io.encoding;
    options.encodingChosen = true;
    // UTF-8 is no eight-bit encoding, so choosing it leaves the form's eight-bit one as it was.
    if (*io.encoding != TTextEncoding::utf8) io.listForm.eightBitEncoding = *io.encoding;
  }
  // For "-" only the folder part of the made-up path matters: in /music it is /music/-, so a line
  // a.mp3 becomes /music/a.mp3.
  const TLoadResult loaded =
      word == kStandardInput
          ? loadListFromDescriptor(io.inFd, absoluteFromCurrentFolder(word), rows, kNativePathStyle,
                                   kMaxListLineLength, options)
          : loadListFile(absoluteFromCurrentFolder(word), rows, kNativePathStyle,
                         TPipeReading::toTheEnd, kMaxListLineLength, options);
  // Set after the load because, unless relative paths were asked for, the form follows what the
  // list itself used.
  io.listForm.paths =
      io.relativeAsked ? TLocationForm::relativeToList : locationFormOf(loaded.facts);
  return loaded;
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
