/*
 * Parses the words of an export, loads the list into rows of its own, plans the whole copy and
 * then runs that plan with a stop flag that signals can set. Wrong words leave as TUsageError
 * before the list is read, while a TSystemError from planning or copying becomes a message and
 * kExitFailure. Details of the run go to stderr and the closing sum to stdout, so a script can
 * read the sum alone.
 */
#include "cli/export_command.h"

#include "cli/command_rows.h"
#include "cli/list_input.h"
#include "cli/stop_on_signal.h"
#include "core/app/system_error.h"
#include "core/fileops/list_export.h"
#include "core/files/current_folder.h"

namespace tunevine::cli {

std::string_view TExportCommand::usage() const {
  return "usage: tunevine-cli export LIST --to DIR [--target posix|vfat] [--number] [--prune]\n"
         "\n"
         "Copies the file of every row of LIST that has one into the folder DIR, each file\n"
         "once, in list order and side by side (two files of one name get \" (2)\", \" (3)\"),\n"
         "then writes DIR/<LIST's name>.m3u8 last: UTF-8, paths relative to DIR, every row\n"
         "whose file was copied (a file on several rows on each), streams as they are.\n"
         "A copy takes its source's modification time; a file already in DIR with the same\n"
         "size and a time within 2 seconds is not copied again.\n"
         "\n"
         "  --target T  the names' rules: vfat (FAT, exFAT: no \"*/:<>?\\| characters, no\n"
         "              trailing dot or blank, case ignored) or posix; the default is\n"
         "              the one of DIR's file system\n"
         "  --number    put each file's position before its name (\"007 - \")\n"
         "  --prune     remove the files the previous export's list named and this list\n"
         "              no longer holds (they are only reported without it); no other file\n"
         "              in DIR is ever removed\n"
         "\n"
         "Free space (and FAT's 4 GiB file limit) is checked before the first byte. Each\n"
         "row left out is reported on stderr; the exit status is then 1. Ctrl+C stops\n"
         "after removing the partial copy, and the list is not written.\n";
}

int TExportCommand::run(const std::vector<std::string>& args, TCliStreams& io) const {
  TExportOptions options;
  std::string folder;
  std::string target;
  TCommandWords words(args);
  while (words.nextOption()) {
    const std::string& word = words.word();
    if (word == "--to") {
      words.valueOnce(folder, "a folder");
    } else if (word == "--target") {
      words.valueOnce(target, "posix or vfat");
      // An unknown word gives an empty target and is refused at once. Without --target the field
      // keeps its default, and the choice is left to the planning.
      options.target = nameTargetNamed(target);
      if (!options.target) throw TUsageError{"--target takes posix or vfat, not " + target};
    } else if (word == "--number") {
      options.number = true;
    } else if (word == "--prune") {
      options.prune = true;
    } else {
      words.unknownOption();
    }
  }
  const std::string& list = words.onePositional("export takes one list file");
  // An empty folder name counts as no --to at all, so it cannot pass for the current folder.
  if (folder.empty()) throw TUsageError{"export needs --to DIR"};
  options.folder = absoluteFromCurrentFolder(folder);
  // Standard input has no file name to lend, so its list is named from "list": LIST - with --to
  // DIR writes DIR/list.m3u8.
  options.listFileName = list == "-" ? std::string("list") : absoluteFromCurrentFolder(list);

  TCommandRows ownRows(io);
  TDocument& rows = *ownRows;
  const TLoadResult loaded = loadListArgument(list, rows, io);
  // A list that was read only in part is not exported; this returns before DIR is looked at or
  // changed.
  if (loaded.outcome != TReadOutcome::ok) return reportLoadFailure(loaded, list, io);
  try {
    const TExportPlan plan = planExport(rows, options);
    // It lives from here to the end of the try block, so it covers the copying but not the loading
    // or the planning before it.
    TStopOnSignal stop;
    const TExportReport report = runExport(rows, options, plan, stop);
    for (const std::string& line : exportReportLines(report)) io.err << line << '\n';
    // This comes before the sum because a stopped run has written no list, and the sum would name
    // plan.listPath as if it had.
    if (report.transfer.cancelled) {
      io.err << "Stopped before the end; the files done stay done, the list was not written.\n";
      return kExitFailure;
    }
    io.out << report.copied << " copied, " << report.unchanged << " unchanged, "
           << report.leftOut.size() << " rows left out: " << plan.listPath << '\n';
    // Two things can fail apart from each other: rows left out and transfers not done. With 10
    // copied, 2 unchanged and 1 row left out the sum is still printed, but the status is
    // kExitFailure.
    return report.leftOut.empty() && report.transfer.allDone() ? kExitOk : kExitFailure;
  } catch (const TSystemError& error) {
    io.err << error.what() << '\n';
    return kExitFailure;
  }
}

}  // namespace tunevine::cli
