/*
 * Plans new file names for all rows from a pattern and the files' tags, carries the plan out
 * unless it is a dry run, and prints it with one line per row. The pattern is parsed first, the
 * sources of all rows are read next, and only a complete set is planned, so a stop while reading
 * renames nothing. Renaming updates the plan's statuses and then the rows, which is why the report
 * and the list are written last.
 */
#include "cli/rename_command.h"

#include "cli/command_rows.h"
#include "cli/list_command_words.h"
#include "cli/row_line_format.h"
#include "cli/row_output.h"
#include "cli/stop_on_signal.h"
#include "core/rename/rename_batch.h"

namespace tunevine::cli {

namespace {

struct TRenameWords {
  std::string listFile;
  std::string pattern;
  // An empty pattern string could not tell whether the option was there, so that is kept apart.
  bool given = false;
  bool dryRun = false;
  std::string outputFile;
};

TRenameWords parseWords(const std::vector<std::string>& args) {
  TRenameWords parsed;
  TCommandWords words(args);
  while (words.nextOption()) {
    if (words.word() == "--pattern") {
      if (parsed.given) throw TUsageError{"--pattern given twice"};
      parsed.pattern = words.value("a pattern");
      parsed.given = true;
    } else if (words.word() == "--dry-run") {
      parsed.dryRun = true;
    } else if (words.word() == "-o") {
      words.valueOnce(parsed.outputFile, "a file name");
    } else {
      words.unknownOption();
    }
  }
  parsed.listFile = words.onePositional("rename takes one list file");
  if (!parsed.given) throw TUsageError{"rename needs --pattern P"};
  return parsed;
}

// A row left by these is an error of the run; same, missing and the renames are not.
bool leftByError(TRenameStatus status) {
  // Used both for a real run and a dry one, so a collision found by planning alone already makes
  // the status kExitFailure.
  return status == TRenameStatus::collision || status == TRenameStatus::exists ||
         status == TRenameStatus::failed;
}

}  // namespace

std::string_view TRenameCommand::usage() const {
  return "usage: tunevine-cli rename LIST --pattern P [--dry-run] [-o OUT]\n"
         "\n"
         "Renames the file of every row of LIST from its tags (read in the current mode) as\n"
         "\"Audio files rename tool...\" does, and prints the plan, one line per row: the old\n"
         "Location, the new one and the status (same, rename, sanitised, truncated, collision,\n"
         "exists, missing, failed), TAB-separated and escaped as row lines are.\n"
         "\n"
         "P names the new file name without its extension, which the file keeps:\n"
         "  %artist% %title% %album% %year% %genre% %comment% %track%   tags of the file\n"
         "  %filename% %ext% %folder%   its name without extension, extension, folder name\n"
         "  [...]   left out when a field inside is empty     '...'   literal text\n"
         "  $if(c,a,b) $if2(a,b) $left(x,n) $num(x,n) $replace(x,a,b) $lower(x) $upper(x)\n"
         "  /       makes folders below the file's own\n"
         "\n"
         "  --dry-run   print the plan, rename nothing\n"
         "  -o OUT      write the list with the new Locations to OUT as Save As does\n"
         "\n"
         "Exit status 1 when a row was left by collision, exists or failed (with --dry-run too,\n"
         "for the first two), each failure named on stderr; 2 for a pattern that does not\n"
         "parse, with its column. Ctrl+C stops between files; the files done stay done.\n";
}

int TRenameCommand::run(const std::vector<std::string>& args, TCliStreams& io) const {
  const TRenameWords words = parseWords(args);
  // Done before the list is loaded, so a pattern that does not parse ends the run with kExitUsage
  // and no file read.
  const auto parsed = parseRenamePattern(words.pattern);
  if (const auto* error = std::get_if<TPatternError>(&parsed)) {
    io.err << "tunevine-cli rename: the pattern cannot be used: " << describePatternError(*error)
           << '\n';
    return kExitUsage;
  }
  TCommandRows ownRows(io);
  TDocument& rows = *ownRows;
  if (!loadListOrReport(words.listFile, rows, io)) return kExitFailure;
  std::vector<std::string> locations;
  locations.reserve(rows.count());
  // Copied in row order, one per row, so that the sources and the plan can be matched to the rows,
  // and the old paths outlast the change of the rows.
  for (const TTrack& row : rows.tracks()) locations.emplace_back(row.location());

  TStopOnSignal stop;
  const std::vector<TRenameSource> sources =
      readRenameSources(locations, io.mode, [&](std::size_t) { return !stop.stopRequested(); });
  // A shorter result is the sign of a stop: 120 sources for 500 locations. A stop after the last
  // read passes here and is seen by executeRenamePlan instead.
  if (sources.size() != locations.size()) {
    io.err << "Stopped before the end; nothing was renamed.\n";
    return kExitFailure;
  }
  // Not const, because carrying it out marks entries as failed and fills in their reason, which
  // the loops below read.
  std::vector<TPlannedRename> plan = planRename(std::get<TRenamePattern>(parsed), sources);
  if (!words.dryRun) {
    // With --dry-run neither step runs, so the rows keep their old Locations, also in a list
    // written by -o.
    const TRenameBatch batch = executeRenamePlan(plan, [&] { return stop.stopRequested(); });
    followRenamedFiles(rows, movesOf(batch));
  }

  int status = kExitOk;
  for (const TPlannedRename& planned : plan) {
    // Only failed entries carry a reason to print; collision and exists show in the plan's lines
    // and in the exit status.
    if (planned.status == TRenameStatus::failed) io.err << planned.reason << '\n';
    if (leftByError(planned.status)) status = kExitFailure;
  }
  // With -o - standard output carries the list itself, and plan lines among its own would spoil
  // it.
  if (words.outputFile != kListToStandardOutput) {
    std::string lines;
    for (const TPlannedRename& planned : plan) {
      TFieldLine line;
      line.add(planned.from);
      // A file that keeps its name shows its old path in both columns.
      line.add(planned.status == TRenameStatus::same ? planned.from : planned.to);
      line.add(renameStatusName(planned.status));
      lines += line.finish();
    }
    io.out << lines;
    // Sends the plan out before the writing below can report an error on stderr.
    io.out.flush();
  }
  const int written = writeRowsIfAsked(rows, words.outputFile, io);
  // A failed write outranks the status of the rows; after a good one, a single collision still
  // gives kExitFailure.
  return written != kExitOk ? written : status;
}

}  // namespace tunevine::cli
