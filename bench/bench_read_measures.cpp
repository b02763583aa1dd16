// The list read and the refresh, in this process and through tunevine-cli, each beside
// the stat floor: the least work that tells which entries of the list exist.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "bench/bench_measures.h"
#include "bench/bench_process.h"
#include "bench/bench_stat_floor.h"
#include "core/files/path_style.h"
#include "core/playlist/list_reader.h"
#include "core/wizard/refresh_wizard_state.h"

namespace tunevine::bench {

namespace {

// Rows are numbered from 0 in the message, like the entries of the generated list.
[[noreturn]] void wrongRow(std::size_t index, const std::string& what) {
  throw TWrongResult("row " + std::to_string(index) + ": " + what);
}

void checkRows(const TGeneratedList& list, const TDocument& rows) {
  // Equal counts are settled first, so that the loop can use one index for both sides.
  if (rows.count() != list.entryCount()) {
    throw TWrongResult("read " + std::to_string(rows.count()) + " rows of " +
                       std::to_string(list.entryCount()));
  }
  for (std::size_t i = 0; i < rows.count(); ++i) {
    const TListEntry expected = list.entry(i);
    const TTrack& row = rows.track(i);
    if (row.location() != expected.location) wrongRow(i, "Location " + std::string(row.location()));
    // The caption must be the name part of the generated location, split by posix rules.
    if (row.fileName() != namePartOf(PathStyle::posix, expected.location)) {
      wrongRow(i, "Caption " + std::string(row.fileName()));
    }
    if (row.field(TField::length) != expected.length ||
        row.field(TField::artist) != expected.artist ||
        row.field(TField::title) != expected.title) {
      wrongRow(i, "info columns");
    }
    // The generator knows which files it made, so this also checks the existence tests done while
    // loading.
    const TRowStatus status = expected.exists ? rsUntouched : rsDeleted;
    if (row.status() != status) {
      wrongRow(i,
               "status " + std::string(rowStatusName(row.status())) + " for " + expected.location);
    }
  }
}

// The row lines tunevine-cli printed: for each entry that `keep` picks, in order, its
// status and Location (the generated paths hold no byte that the line format escapes).
void checkPrintedRows(const TGeneratedList& list, const std::string& printed,
                      const std::function<bool(const TListEntry&)>& keep,
                      const std::function<TRowStatus(const TListEntry&)>& statusOf) {
  // A view that loses one line from its front for each expected entry; text is copied only for an
  // error message.
  std::string_view rest = printed;
  for (std::size_t i = 0; i < list.entryCount(); ++i) {
    const TListEntry expected = list.entry(i);
    // A skipped entry uses up no line. If it was printed all the same, its line is compared with
    // the next kept entry and fails there, or is left over at the end.
    if (!keep(expected)) continue;
    const std::size_t end = rest.find('\n');
    if (end == std::string_view::npos) wrongRow(i, "not printed");
    const std::string_view line = rest.substr(0, end);
    rest.remove_prefix(end + 1);
    // The status ends at the first tab and the Location starts after the last one; columns between
    // them are not compared. In a line without tabs both views are the whole line, as npos + 1
    // wraps round to 0.
    const std::string_view status = line.substr(0, line.find('\t'));
    const std::string_view location = line.substr(line.rfind('\t') + 1);
    if (status != rowStatusName(statusOf(expected)) || location != expected.location) {
      wrongRow(i, "printed as " + std::string(line));
    }
  }
  if (!rest.empty()) throw TWrongResult("more rows printed than expected");
}

std::size_t existingEntries(const TGeneratedList& list) {
  std::size_t existing = 0;
  // exists adds 1 for a file that is there and 0 for one that is not.
  for (std::size_t i = 0; i < list.entryCount(); ++i) existing += list.entry(i).exists;
  return existing;
}

// Times the floor in this process, checking what it found.
TTimedRun floorInProcess(const std::string& listFile, std::size_t existing) {
  // listFile is held by reference, so the caller's string must outlive the returned callable;
  // existing is copied.
  return [&listFile, existing] {
    std::size_t found = 0;
    // The stopwatch hands back only seconds, so the count comes out through found and is compared
    // after the timing, in every round.
    const double seconds = stopwatch([&] { found = statFloor(listFile); });
    if (found != existing) throw TWrongResult("the stat floor found other files than listed");
    return seconds;
  };
}

std::string selfPath() {
  // The slash keeps posix_spawnp from searching the PATH. Until it execs, the child still runs
  // this program's image, so the link leads to this same executable.
  return "/proc/self/exe";
}

// A whole process against the floor's process, wall and CPU time in turns.
TRatioReport timeProcesses(const std::vector<std::string>& subject, const std::string& listFile,
                           int repeats) {
  TRatioReport report =
      timeProcessesBeside(subject, {selfPath(), kStatFloorOption, listFile}, repeats);
  report.floorName = "floor process";
  return report;
}

}  // namespace

TRatioReport benchListRead(const TGeneratedList& list, const std::string& listFile, int repeats,
                           double goal) {
  bool checked = false;
  const auto subject = [&] {
    // Each round loads into a new document. It is made before the stopwatch starts and freed after
    // it stops, so neither is timed.
    auto rows = std::make_unique<TDocument>();
    const double seconds = stopwatch([&] { loadOrFail(listFile, *rows); });
    if (!checked) {
      // Comparing the rows also falls outside the stopwatch, so the first round's figure is not
      // swollen by it.
      checkRows(list, *rows);
      checked = true;
    }
    return seconds;
  };
  // Counted once ahead of the rounds, for the floor's check and for the report's text.
  const std::size_t existing = existingEntries(list);
  TRatioReport report;
  report.timings = timeBeside(repeats, subject, floorInProcess(listFile, existing));
  report.what = "list read " + withThousands(list.entryCount()) + " (" + withThousands(existing) +
                " existing), loadListFile";
  report.floorName = "stat floor";
  report.goal = goal;
  return report;
}

TRatioReport benchCliRead(const TGeneratedList& list, const std::string& listFile,
                          const TScratchFolder& scratch, int repeats, double goal) {
  const std::string printed = scratch.file("cli-read.txt");
  // An untimed run whose output is kept and checked; the timed runs below use the same words but
  // print to /dev/null.
  runProcess({TUNEVINE_CLI_PATH, "read", listFile}, printed);
  // read prints missing files too, so every entry must have its line, with rsDeleted for those
  // that do not exist.
  checkPrintedRows(
      list, readWholeFile(printed), [](const TListEntry&) { return true; },
      [](const TListEntry& entry) { return entry.exists ? rsUntouched : rsDeleted; });
  TRatioReport report = timeProcesses({TUNEVINE_CLI_PATH, "read", listFile}, listFile, repeats);
  report.what = "tunevine-cli read " + withThousands(list.entryCount()) + " >/dev/null";
  report.goal = goal;
  return report;
}

TRatioReport benchCliRefresh(const TGeneratedList& list, const std::string& listFile,
                             const TScratchFolder& scratch, int repeats, double goal) {
  // The checked run and the timed runs share these words, so the command that is timed is the one
  // whose output was verified.
  const std::vector<std::string> words = {TUNEVINE_CLI_PATH, "refresh", listFile, "--remove",
                                          "Deleted files",   "--check", "late"};
  const std::string printed = scratch.file("cli-refresh.txt");
  runProcess(words, printed);
  // Removed entries leave no line at all: of 10 entries with 3 missing, 7 lines are expected, each
  // rsUntouched.
  checkPrintedRows(
      list, readWholeFile(printed), [](const TListEntry& entry) { return entry.exists; },
      [](const TListEntry&) { return rsUntouched; });
  TRatioReport report = timeProcesses(words, listFile, repeats);
  report.what = "tunevine-cli refresh " + withThousands(list.entryCount()) + ", late test";
  report.goal = goal;
  return report;
}

TRatioReport benchRefreshRows(const TGeneratedList& list, const std::string& listFile, int repeats,
                              double goal) {
  TRefreshWizardState wizard;  // both boxes ticked: the late test
  // The wizard is set up once, outside the timing, and every round refreshes with these same
  // choices.
  wizard.firstActivation();
  wizard.available[*findCategory(wizard.available, "Deleted files")].Selected = true;
  wizard.moveToRemoval();
  TDocument read;
  // The list is read from disk once; the rounds start from these rows, so loading is no part of
  // the figure.
  loadOrFail(listFile, read);
  const std::size_t existing = existingEntries(list);

  const auto subject = [&] {
    // The refresh removes rows from the document it is given, so each round gets its own copy,
    // made before the stopwatch starts. Without it, the second round would find the deleted rows
    // already gone.
    auto rows = std::make_unique<TDocument>(read);
    const double seconds = stopwatch([&] { wizard.refresh(*rows); });
    // Checked in every round, after the stopwatch has stopped. With the missing files removed, as
    // many rows must remain as there are existing files, and the late test may mark none of them.
    if (rows->count() != existing) throw TWrongResult("the refresh kept other rows");
    for (const TTrack& row : rows->tracks()) {
      if (row.status() != rsUntouched) throw TWrongResult("the late test marked a file there");
    }
    return seconds;
  };
  TRatioReport report;
  report.timings = timeBeside(repeats, subject, floorInProcess(listFile, existing));
  report.what = "refresh " + withThousands(list.entryCount()) + " rows read, late test";
  report.floorName = "stat floor";
  report.goal = goal;
  return report;
}

}  // namespace tunevine::bench
