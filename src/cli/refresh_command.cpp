/*
 * Runs the refresh wizard's state without its window: the options are turned into the selections
 * and settings a user would make there, then the refresh works on the loaded rows. All words, the
 * captions included, are checked before the list is read. The file tests made by the load are
 * handed to the refresh, and the rows that remain are printed and written at the end.
 */
#include "cli/refresh_command.h"

#include "cli/command_rows.h"
#include "cli/list_input.h"
#include "cli/row_output.h"
#include "core/wizard/refresh_wizard_state.h"

namespace tunevine::cli {

namespace {

struct TRefreshOptions {
  std::string listFile;
  std::vector<std::string> removals;
  bool checkFiles = true;  // the wizard's start state: --check late
  bool checkLate = true;
  std::string outputFile;
};

TRefreshOptions parseOptions(const std::vector<std::string>& args) {
  TRefreshOptions options;
  // The two fields alone cannot show a repeat, since --check late leaves both at their start
  // values; hence a flag.
  bool checkGiven = false;
  TCommandWords words(args);
  while (words.nextOption()) {
    const std::string& word = words.word();
    if (word == "--remove") {
      options.removals.push_back(words.value());
    } else if (word == "--check") {
      if (checkGiven) throw TUsageError{"--check given twice"};
      checkGiven = true;
      const std::string& value = words.value();
      // The three words map to checkFiles and checkLate so: none gives false and true, early gives
      // true and false, late keeps true and true.
      if (value == "none") {
        options.checkFiles = false;
      } else if (value == "early") {
        options.checkLate = false;
      } else if (value != "late") {
        throw TUsageError{"--check takes none, early or late, not " + value};
      }
    } else if (word == "-o") {
      words.valueOnce(options.outputFile);
    } else {
      words.unknownOption();
    }
  }
  options.listFile = words.onePositional("refresh takes one list file");
  // Without a category there would be nothing to remove, so the option is required.
  if (options.removals.empty()) throw TUsageError{"refresh needs at least one --remove CAPTION"};
  return options;
}

}  // namespace

std::string_view TRefreshCommand::usage() const {
  return "usage: tunevine-cli refresh LIST --remove CAPTION [--remove CAPTION ...]\n"
         "                              [--check none|early|late] [-o OUT]\n"
         "\n"
         "Reads LIST as read does, puts the named categories into the refresh wizard's\n"
         "\"Remove files while refreshing\" list, runs the refresh and prints the rows that\n"
         "remain, one row line each (as read prints them).\n"
         "\n"
         "CAPTION is one of the wizard's categories: \"Deleted files\", \"Moved files\",\n"
         "\"Copied files\", \"Untouched files\", \"Not found files\", or one of these with the\n"
         "removed mark: \"Removed deleted files\", ..., \"Removed not found files\".\n"
         "\n"
         "  --check none    no file is tested; rows are matched on the status they have\n"
         "  --check early   a row whose file is missing becomes rsNotFound before it is\n"
         "                  matched, so \"Not found files\" deletes it in the same run\n"
         "  --check late    (default) rows are matched first; a row that stays and whose file\n"
         "                  is missing becomes rsNotFound afterwards\n"
         "  -o OUT          also write the remaining rows to OUT as read -o does (-o - writes\n"
         "                  the list to standard output in place of the row lines)\n"
         "  --              ends the options\n";
}

int TRefreshCommand::run(const std::vector<std::string>& args, TCliStreams& io) const {
  const TRefreshOptions options = parseOptions(args);

  TRefreshWizardState wizard;
  // Has to come before the captions are looked up, as the lookups work on the state it leaves.
  wizard.firstActivation();
  for (const std::string& caption : options.removals) {
    // Looked for among the removals first: a category moved there by an earlier --remove would
    // otherwise be reported as unknown when named again.
    if (findCategory(wizard.removal, caption)) continue;  // named twice
    const auto at = findCategory(wizard.available, caption);
    if (!at) throw TUsageError{"no category is called \"" + caption + "\""};
    // Selecting and then moving is the wizard's own way to fill the list, done here one caption at
    // a time.
    wizard.available[*at].Selected = true;
    wizard.moveToRemoval();
  }
  wizard.checkFiles = options.checkFiles;
  wizard.checkLate = options.checkLate;

  TCommandRows ownRows(io);
  TDocument& rows = *ownRows;
  const TLoadResult loaded = loadListArgument(options.listFile, rows, io);
  // No refresh is run on a list read in part; its unread rows would look like rows removed.
  if (loaded.outcome != TReadOutcome::ok) return reportLoadFailure(loaded, options.listFile, io);
  // The read has just tested every file: a row is rsUntouched exactly where its file exists.
  std::vector<bool> filesJustTested(rows.count());
  for (std::size_t i = 0; i < rows.count(); ++i) {
    // Entry i speaks for row i, so no row may be added, removed or moved between this loop and the
    // refresh. Statuses rsUntouched, rsNotFound, rsUntouched give true, false, true.
    filesJustTested[i] = rows.track(i).status() == rsUntouched;
  }
  wizard.refresh(rows, &filesJustTested);
  return printAndWriteRows(rows, options.outputFile, io);
}

}  // namespace tunevine::cli
