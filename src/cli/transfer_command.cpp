/*
 * Carries out both copy and move, which differ only in the usage text, the command word and the
 * row command called at the end. Options and the target folder are checked first, then the list is
 * loaded, every row selected and the batch run through the transfer engine. The engine's report,
 * filled in by a callback, supplies the stderr messages and helps decide the exit status.
 */
#include "cli/transfer_command.h"

#include <sys/stat.h>

#include <cerrno>

#include "cli/command_rows.h"
#include "cli/list_input.h"
#include "cli/row_output.h"
#include "cli/stop_on_signal.h"
#include "core/fileops/file_commands.h"
#include "core/fileops/transfer_engine.h"
#include "core/fileops/transfer_messages.h"
#include "core/files/current_folder.h"

namespace tunevine::cli {

namespace {

struct TTransferOptions {
  std::string listFile;
  std::string folder;
  bool replace = false;
  std::string outputFile;
};

// Options go straight into the fields of the result; command only serves the error texts. An empty
// --to value counts as a missing one.
TTransferOptions parseOptions(const std::vector<std::string>& args, std::string_view command) {
  TTransferOptions options;
  TCommandWords words(args);
  while (words.nextOption()) {
    const std::string& word = words.word();
    if (word == "--to" || word == "-o") {
      words.valueOnce(word == "--to" ? options.folder : options.outputFile);
    } else if (word == "--replace") {
      options.replace = true;
    } else {
      words.unknownOption();
    }
  }
  options.listFile = words.onePositional(std::string(command) + " takes one list file");
  if (options.folder.empty()) throw TUsageError{std::string(command) + " needs --to DIR"};
  return options;
}

}  // namespace

std::string_view transferUsage(TFileWorkKind kind) {
  if (kind == TFileWorkKind::copy) {
    return "usage: tunevine-cli copy LIST --to DIR [--replace] [-o OUT]\n"
           "\n"
           "Reads LIST as read does and copies the file of every row into the folder DIR, as\n"
           "the window's \"Copy selected to...\" does with every row selected. A row becomes\n"
           "rsCopied when a file of its name is in DIR afterwards; its Location stays. Prints\n"
           "the rows as read prints them.\n"
           "\n"
           "  --replace  replace a file of the same name in DIR (default: skip it)\n"
           "  -o OUT     also write the rows to OUT as Save As does\n"
           "\n"
           "Each file that failed or was skipped is reported on stderr; the exit status is\n"
           "then 1. Ctrl+C stops after removing the partial copy.\n";
  }
  return "usage: tunevine-cli move LIST --to DIR [--replace] [-o OUT]\n"
         "\n"
         "Reads LIST as read does and moves the file of every row into the folder DIR, as\n"
         "the window's \"Move selected to...\" does with every row selected. A row becomes\n"
         "rsMoved and takes the new Location when its file is in DIR and no longer where it\n"
         "was. Across file systems a file is copied, flushed to disk and only then removed.\n"
         "Prints the rows as read prints them.\n"
         "\n"
         "  --replace  replace a file of the same name in DIR (default: skip it), but never\n"
         "             one that this move has just brought there\n"
         "  -o OUT     also write the rows to OUT as Save As does\n"
         "\n"
         "Each file that failed or was skipped is reported on stderr; the exit status is\n"
         "then 1. Ctrl+C stops after removing the partial copy; the source stays whole.\n";
}

int runTransferCommand(TFileWorkKind kind, const std::vector<std::string>& args, TCliStreams& io) {
  const TTransferOptions options =
      parseOptions(args, kind == TFileWorkKind::copy ? "copy" : "move");
  const std::string folder = absoluteFromCurrentFolder(options.folder);
  struct stat info;
  // Yields 0 for a usable folder, errno when stat fails and ENOTDIR when the name exists but is
  // something else. stat follows links, so a link to a folder is accepted.
  const int unfit = ::stat(folder.c_str(), &info) != 0 ? errno
                    : S_ISDIR(info.st_mode)            ? 0
                                                       : ENOTDIR;
  if (unfit) {
    io.err << failureMessage("Cannot use the folder " + quotedPath(folder), unfit) << '\n';
    return kExitFailure;
  }

  TCommandRows ownRows(io);
  TDocument& rows = *ownRows;
  const TLoadResult loaded = loadListArgument(options.listFile, rows, io);
  if (loaded.outcome != TReadOutcome::ok) return reportLoadFailure(loaded, options.listFile, io);
  // The row commands below act on selected rows, so without this the freshly loaded list would
  // depend on whatever selection it came with.
  rows.selectAll();

  // Created only after the list is loaded, so a signal during reading is not turned into a stop
  // request. It lives until the function returns.
  TStopOnSignal stop;
  TTransferReport report;
  // Answers each name clash without asking. Moving a/x.mp3 and b/x.mp3 with --replace may replace
  // an x.mp3 that was in the folder before, but the second file then meets the one just moved
  // there and is skipped, so the first is not lost.
  const TClashQuestion noQuestions = [&options](const TClash& clash) {
    return options.replace && !clash.movedHereByThisBatch ? TClashAnswer::replace
                                                          : TClashAnswer::skip;
  };
  // Passes the engine's report out of the row command, which is given only this callback. Both
  // report and stop are captured by reference and must outlive the call.
  const TRunFileWork work = [&](const TFileRequest& request) {
    report = runTransfer(request, noQuestions, stop);
  };
  if (kind == TFileWorkKind::copy) {
    runCopyCommand(rows, TRowQualifier::selected, folder, work);
  } else {
    runMoveCommand(rows, TRowQualifier::selected, folder, work);
  }

  // printRows flushes the row lines before the messages go to stderr.
  printRows(rows, options.outputFile, io);
  for (const TFileFailure& failure : report.failures) io.err << failure.message << '\n';
  for (const TFileFailure& skipped : report.skipped) io.err << skipped.message << '\n';
  if (report.cancelled) io.err << "Stopped before the end; the files done stay done.\n";
  const int written = writeRowsIfAsked(rows, options.outputFile, io);
  // The list is written even after failures, skips or a stop, with the rows as they now stand. An
  // incomplete batch still exits with failure, however well that write went.
  return report.allDone() ? written : kExitFailure;
}

}  // namespace tunevine::cli
