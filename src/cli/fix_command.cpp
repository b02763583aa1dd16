#include "cli/fix_command.h"

#include <algorithm>

#include "cli/row_output.h"
#include "core/app/system_error.h"
#include "core/intake/file_index.h"
#include "core/intake/relink_preview.h"
#include "core/playlist/list_reader.h"

namespace tunevine::cli {

namespace {

struct TFixOptions {
  std::string listFile;
  std::vector<std::string> searchFolders;
  std::string outputFile;
};

TFixOptions parseOptions(const std::vector<std::string>& args) {
  TFixOptions options;
  std::vector<std::string> positional;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& word = args[i];
    const bool takesValue = word == "--search" || word == "-o";
    if (takesValue && (i + 1 >= args.size() || args[i + 1].empty())) {
      throw TUsageError{word + " needs a value"};
    }
    if (word == "--search") {
      options.searchFolders.push_back(args[++i]);
    } else if (word == "-o") {
      if (!options.outputFile.empty()) throw TUsageError{"-o given twice"};
      options.outputFile = args[++i];
    } else if (word.size() > 1 && word[0] == '-') {
      throw TUsageError{"unknown option " + word};
    } else {
      positional.push_back(word);
    }
  }
  if (positional.size() != 1) throw TUsageError{"fix takes one list file"};
  if (options.searchFolders.empty()) throw TUsageError{"fix needs at least one --search DIR"};
  options.listFile = positional[0];
  return options;
}

}  // namespace

std::string_view TFixCommand::usage() const {
  return "usage: tunevine-cli fix LIST --search DIR [--search DIR ...] [-o OUT]\n"
         "\n"
         "Reads LIST as read does. Every row whose file is missing (status rsNotFound or\n"
         "rsDeleted, or no file at its Location) is looked for by its file name among the\n"
         "files under the DIRs: the same name first, then the same name ignoring case; among\n"
         "several, the one whose path ends in more of the old Location's folder names, then\n"
         "the one whose ID3v1 artist and title agree with the row's. A row with a candidate\n"
         "gets the best one's Location and file name and the status rsUntouched; other rows\n"
         "are left as they are. Prints the rows, one row line each (as read prints them), and\n"
         "on stderr how many rows were relinked, how many stay missing and how many had more\n"
         "than one candidate, after any folder under the DIRs that could not be read.\n"
         "\n"
         "Rows that stay missing are no error; a LIST or a DIR that cannot be read is.\n"
         "\n"
         "  -o OUT   also write the rows to OUT as Save As does\n";
}

int TFixCommand::run(const std::vector<std::string>& args, TCliStreams& io) const {
  const TFixOptions options = parseOptions(args);
  TPlaylistRows rows;
  const TLoadResult loaded = loadListFile(absoluteListName(options.listFile), rows);
  if (loaded.outcome != TReadOutcome::ok) {
    io.err << readOutcomeMessage(loaded.outcome) << '\n';
    return kExitFailure;
  }
  TFileIndex index;
  try {
    index = indexFolders(options.searchFolders);
  } catch (const TSystemError& error) {
    io.err << error.what() << '\n';
    return kExitFailure;
  }

  const std::vector<std::size_t> missing = findMissingRows(rows);
  const std::vector<TRelinkMatch> matches = matchMissingRows(rows, missing, index);
  TRunState state;
  const std::size_t relinked = applyRelinks(rows, state, bestCandidateChoices(matches));
  const auto several = std::count_if(matches.begin(), matches.end(),
                                     [](const TRelinkMatch& m) { return m.candidateCount > 1; });
  printRows(rows, io);
  for (const TSkippedFolder& folder : index.skippedFolders()) {
    io.err << "Cannot read folder \"" << folder.path << "\". " << folder.reason << '\n';
  }
  io.err << relinked << " relinked, " << missing.size() - relinked << " still missing, " << several
         << " had more than one candidate\n";
  return writeRowsIfAsked(rows, options.outputFile, io);
}

}  // namespace tunevine::cli
