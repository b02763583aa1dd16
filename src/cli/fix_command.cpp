#include "cli/fix_command.h"

#include <algorithm>

#include "cli/list_command_words.h"
#include "cli/row_output.h"
#include "core/app/system_error.h"
#include "core/intake/file_index.h"
#include "core/intake/relink_preview.h"

namespace tunevine::cli {

std::string_view TFixCommand::usage() const {
  return "usage: tunevine-cli fix LIST --search DIR [--search DIR ...] [-o OUT]\n"
         "\n"
         "Reads LIST as read does. Every row whose file is missing (status rsNotFound or\n"
         "rsDeleted, or no file at its Location) is looked for by its file name among the\n"
         "files under the DIRs: the same name first, then the same name ignoring case; among\n"
         "several, the one whose path ends in more of the old Location's folder names, then\n"
         "the one whose artist and title agree with the row's. A row with a candidate\n"
         "gets the best one's Location and file name and the status rsUntouched; other rows\n"
         "are left as they are. Prints the rows, one row line each (as read prints them).\n"
         "On stderr it names each folder under the DIRs that could not be read, then says how\n"
         "many rows were relinked, how many stay missing, how many had more than one\n"
         "candidate and how many folders could not be read (when any).\n"
         "\n"
         "Rows that stay missing are no error; a LIST or a DIR that cannot be read is.\n"
         "\n"
         "  -o OUT   also write the rows to OUT as Save As does\n";
}

int TFixCommand::run(const std::vector<std::string>& args, TCliStreams& io) const {
  const TListCommandWords words = parseListCommandWords(args, name(), "--search", "DIR");
  TPlaylistRows rows;
  if (!loadListOrReport(words.listFile, rows, io)) return kExitFailure;
  TFileIndex index;
  try {
    index = indexFolders(words.values);
  } catch (const TSystemError& error) {
    io.err << error.what() << '\n';
    return kExitFailure;
  }

  const std::vector<std::size_t> missing = findMissingRows(rows);
  const std::vector<TRelinkMatch> matches = matchMissingRows(rows, missing, index, io.mode);
  TRunState state;
  const std::size_t relinked = applyRelinks(rows, state, bestCandidateChoices(matches));
  const auto several = std::count_if(matches.begin(), matches.end(),
                                     [](const TRelinkMatch& m) { return m.candidateCount > 1; });
  printRows(rows, words.outputFile, io);
  for (const TSkippedFolder& folder : index.skippedFolders()) {
    io.err << "Cannot read folder \"" << folder.path << "\". " << folder.reason << '\n';
  }
  io.err << relinked << " relinked, " << missing.size() - relinked << " still missing, " << several
         << " had more than one candidate";
  if (!index.skippedFolders().empty()) {
    io.err << ", unreadable folders: " << index.skippedFolders().size();
  }
  io.err << '\n';
  return writeRowsIfAsked(rows, words.outputFile, io);
}

}  // namespace tunevine::cli
