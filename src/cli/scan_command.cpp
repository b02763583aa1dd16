/*
 * Walks a folder into a fresh set of rows, prints them, and then writes the list that -o asks for.
 * Arguments are checked and the output name settled before the walk starts. A walk that fails
 * partway still reaches printRows, but its reason then goes to stderr and the run ends with
 * kExitFailure before writeRowsIfAsked.
 */
#include "cli/scan_command.h"

#include "cli/command_rows.h"
#include "cli/row_output.h"
#include "core/app/system_error.h"
#include "core/files/current_folder.h"
#include "core/intake/folder_walk.h"

namespace tunevine::cli {

std::string_view TScanCommand::usage() const {
  return "usage: tunevine-cli scan DIR [-o OUT]\n"
         "\n"
         "Walks DIR and every folder below it as the window's \"Add recursive...\" does and\n"
         "prints one row line (as read prints them) for each audio file (every extension the\n"
         "tag readers know, case ignored), in walk order: depth first, each folder's entries in\n"
         "natural name order (\"2\" before \"10\", case ignored), a subfolder where it is met.\n"
         "With --historic only .mp3, .wma and .wav (case for case) are taken, in the order the\n"
         "system lists them, with their ID3v1 blocks. Folders named *.zip are not entered; a\n"
         "folder that may not be listed adds nothing. When a folder cannot be entered or listed\n"
         "for another reason, or a file cannot be read, the rows found so far are printed, the\n"
         "reason goes to stderr and the exit status is 1.\n"
         "\n"
         "  -o OUT   also write the rows to OUT as read -o does (-o - writes the list to\n"
         "           standard output in place of the row lines)\n"
         "  --       ends the options, for a DIR whose name starts with -\n";
}

int TScanCommand::run(const std::vector<std::string>& args, TCliStreams& io) const {
  const TOutputOption options = parseOutputOption(args);
  if (options.positional.size() != 1) throw TUsageError{"scan takes one folder"};
  // An empty name (no list wanted) and "-" must pass through unchanged, since printRows and
  // writeRowsIfAsked compare against them. Made absolute, "-" would name a file in the current
  // folder.
  const std::string outputFile =
      options.outputFile.empty() || options.outputFile == kListToStandardOutput
          ? options.outputFile
          : absoluteFromCurrentFolder(options.outputFile);

  TCommandRows ownRows(io);
  TDocument& rows = *ownRows;
  std::string failure;
  // The walk appends to rows directly, so those added before the exception are still there to
  // print.
  try {
    scanfolder(options.positional[0], rows, io.mode);
  } catch (const TSystemError& error) {
    failure = error.what();
  }
  printRows(rows, outputFile, io);
  if (!failure.empty()) {
    io.err << failure << '\n';
    return kExitFailure;
  }
  return writeRowsIfAsked(rows, outputFile, io);
}

}  // namespace tunevine::cli
