/*
 * Walks a folder tree, gathers a row for each audio file met and prints them when the walk is
 * over. A failure during the walk is kept as text until the rows found so far are printed, then
 * reported; OUT is not written in that case.
 */
#include "cli/scan_command.h"

#include "cli/row_output.h"
#include "core/app/current_folder.h"
#include "core/app/system_error.h"
#include "core/intake/folder_walk.h"

namespace tunevine::cli {

std::string_view TScanCommand::usage() const {
  return "usage: tunevine-cli scan DIR [-o OUT]\n"
         "\n"
         "Walks DIR and every folder below it as the window's \"Add recursive...\" does and\n"
         "prints one row line (as read prints them) for each .mp3, .wma and .wav file, in walk\n"
         "order: depth first, entries in the order the system lists them, a subfolder where it\n"
         "is met. Folders named *.zip are not entered; a folder that may not be listed adds\n"
         "nothing. When a folder cannot be entered or listed for another reason, or a file\n"
         "cannot be read, the rows found so far are printed, the reason goes to stderr and the\n"
         "exit status is 1.\n"
         "\n"
         "  -o OUT   also write the rows to OUT as read -o does (-o - writes the list to\n"
         "           standard output in place of the row lines)\n"
         "  --       ends the options, for a DIR whose name starts with -\n";
}

int TScanCommand::run(const std::vector<std::string>& args, TCliStreams& io) const {
  const TOutputOption options = parseOutputOption(args);
  if (options.positional.size() != 1) throw TUsageError{"scan takes one folder"};
  // OUT is tied to the starting folder before the walk, so a change of current folder during it
  // could not send the list elsewhere. An empty name and - stay as they are, because the output
  // functions compare them literally: /music/- would be taken for a file.
  const std::string outputFile =
      options.outputFile.empty() || options.outputFile == kListToStandardOutput
          ? options.outputFile
          : absoluteFromCurrentFolder(options.outputFile);

  TPlaylistRows rows;
  std::string failure;
  try {
    // The rows live outside the try block, so those appended before an exception are kept for
    // printing.
    scanfolder(options.positional[0], rows);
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
