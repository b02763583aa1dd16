/*
 * Reads one list, prints its rows and, if asked, writes them to a file. Printing comes before the
 * check of the outcome and writing after it, so a failed read still shows the rows it got but
 * never replaces OUT with part of a list.
 */
#include "cli/read_command.h"

#include "cli/command_rows.h"
#include "cli/list_input.h"
#include "cli/row_output.h"

namespace tunevine::cli {

std::string_view TReadCommand::usage() const {
  return "usage: tunevine-cli read LIST [-o OUT]\n"
         "\n"
         "Reads the list file LIST (extended M3U, PLS or XSPF) as the window's Open does and\n"
         "prints one line per row: status, file name, then Length, Artist, Title, ID, Album,\n"
         "Year, Comment, Genre and Location, separated by TAB (\\\\, \\t, \\n and \\r stand\n"
         "for themselves inside a field). Rows read before a failure are printed too. A pipe\n"
         "or FIFO is read to its end; LIST - reads standard input.\n"
         "\n"
         "  -o OUT   also write the rows to OUT as Save As does (replacing OUT without asking;\n"
         "           a device or FIFO is written into); -o - writes the list to standard\n"
         "           output in place of the row lines; OUT ending .pls or .xspf is written\n"
         "           as a PLS or XSPF list, any other as extended M3U\n"
         "  --       ends the options, for a LIST whose name starts with -\n";
}

int TReadCommand::run(const std::vector<std::string>& args, TCliStreams& io) const {
  const TOutputOption options = parseOutputOption(args);
  if (options.positional.size() != 1) throw TUsageError{"read takes one list file"};

  TCommandRows ownRows(io);
  TDocument& rows = *ownRows;
  const TLoadResult loaded = loadListArgument(options.positional[0], rows, io);
  // The output file is passed along because -o - puts the list itself on standard output in place
  // of these lines.
  printRows(rows, options.outputFile, io);
  // The reason follows the rows on stderr, and the return here is what keeps a partial list from
  // being written.
  if (loaded.outcome != TReadOutcome::ok) {
    return reportLoadFailure(loaded, options.positional[0], io);
  }
  return writeRowsIfAsked(rows, options.outputFile, io);
}

}  // namespace tunevine::cli
