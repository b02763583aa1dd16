/*
 * Loads a list, indexes the files under the search folders, matches the rows whose files are
 * missing against that index and relinks those with a clear best candidate. The rows go to stdout,
 * the unreadable folders and the counts to stderr, and the list is written last if -o asks for it.
 * Each step feeds the next: the missing rows must be found before relinking changes them, and the
 * counts are taken from the matches, not from the changed rows.
 */
#include "cli/fix_command.h"

#include <algorithm>

#include "cli/command_rows.h"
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
         "files under the DIRs (the same name, or the same ignoring case), ranked by how\n"
         "much of the old Location they share: the path that ends in more of its folder names\n"
         "first, then the same name case for case, then the path that begins with more of its\n"
         "folder names, then the file whose artist and title agree with the row's.\n"
         "A row whose best\n"
         "candidate ends in at least one more of the old folder names than the next one (or\n"
         "that has one candidate only) gets its Location and file name and the status\n"
         "rsUntouched; other rows are left as they are. Prints the rows, one row line each\n"
         "(as read prints them). On stderr it names each folder under the DIRs that could not\n"
         "be read, then says how many rows were relinked, how many stay missing, how many had\n"
         "more than one candidate, how many were left for want of a clear best (when any) and\n"
         "how many folders could not be read (when any).\n"
         "\n"
         "Rows that stay missing are no error; a LIST or a DIR that cannot be read is.\n"
         "\n"
         "  -o OUT   also write the rows to OUT as Save As does\n";
}

int TFixCommand::run(const std::vector<std::string>& args, TCliStreams& io) const {
  const TListCommandWords words = parseListCommandWords(args, name(), "--search", "DIR");
  TCommandRows ownRows(io);
  TDocument& rows = *ownRows;
  if (!loadListOrReport(words.listFile, rows, io)) return kExitFailure;
  TFileIndex index;
  try {
    // A search folder that itself cannot be read throws and ends the run before a row is printed.
    // Unreadable folders further down are only collected in the index and named below.
    index = indexFolders(words.values);
  } catch (const TSystemError& error) {
    io.err << error.what() << '\n';
    return kExitFailure;
  }

  const std::vector<std::size_t> missing = findMissingRows(rows);
  const std::vector<TRelinkMatch> matches = matchMissingRows(rows, missing, index, io.mode);
  TRunState state;
  const std::size_t relinked = applyRelinks(rows, state, bestCandidateChoices(matches));
  // This counts relinked rows too: a row with three candidates and a clear best is in both
  // numbers, so the figures of the last line are not meant to add up.
  const auto several = std::count_if(matches.begin(), matches.end(),
                                     [](const TRelinkMatch& m) { return m.candidateCount > 1; });
  // Rows without a candidate are kept out here; they are missing for want of a file, not of a
  // clear best.
  const auto unclear = std::count_if(matches.begin(), matches.end(), [](const TRelinkMatch& m) {
    return !m.candidates.empty() && !hasClearBest(m);
  });
  printRows(rows, words.outputFile, io);
  for (const TSkippedFolder& folder : index.skippedFolders()) {
    io.err << "Cannot read folder \"" << folder.path << "\". " << folder.reason << '\n';
  }
  // The subtraction is unsigned and relies on relinked counting only rows out of missing: 10
  // missing and 6 relinked leave 4.
  io.err << relinked << " relinked, " << missing.size() - relinked << " still missing, " << several
         << " had more than one candidate";
  if (unclear > 0) io.err << ", left without a clear best: " << unclear;
  if (!index.skippedFolders().empty()) {
    io.err << ", unreadable folders: " << index.skippedFolders().size();
  }
  io.err << '\n';
  // The status depends on the writing alone, as rows that stay missing are no error.
  return writeRowsIfAsked(rows, words.outputFile, io);
}

}  // namespace tunevine::cli
