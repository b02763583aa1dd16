/*
 * Carries out one file request, a copy, move, rename or move to the trash, and words the questions
 * and errors that go with it. As a job, the request enters through the run that takes a job
 * control, which wraps the dialogs and the progress for that job and passes them to the other run.
 * That one sends trash requests to moveToTrash and the rest to runTransfer, with askAboutClash
 * answering for files in the way. Both routes fill a TTransferReport, whose failures are shown
 * together at the end and also returned to the caller.
 */
#include "platform/batch_file_work.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <unordered_set>

#include "core/fileops/transfer_engine.h"
#include "core/fileops/transfer_messages.h"
#include "core/files/path_style.h"
#include "platform/job_bridges.h"

namespace tunevine {

std::string trashQuestion(const std::vector<std::string>& sources) {
  // A single file is named; otherwise only the number is given. moveToTrash returns before asking
  // when there are no files, so "0 files" does not come up from there.
  if (sources.size() == 1) {
    return "Do you really want to move " +
           quotedPath(namePartOf(kNativePathStyle, sources.front())) + " to the trash?";
  }
  return "Do you really want to move " + std::to_string(sources.size()) + " files to the trash?";
}

std::string clashQuestion(const TClash& clash) {
  std::string text = "The folder " + quotedPath(folderOf(kNativePathStyle, clash.target)) +
                     " already holds a file named " +
                     quotedPath(namePartOf(kNativePathStyle, clash.target)) + ".";
  if (clash.movedHereByThisBatch) {
    text +=
        "\n\nThis command moved it there from another folder a moment ago; if it is "
        "replaced, it is gone for good.";
  }
  text += "\n\nReplace it with " + quotedPath(clash.source) + "?";
  return text;
}

std::string deleteForGoodQuestion(const std::string& path, const std::string& reason) {
  return quotedPath(path) + " cannot be moved to the trash: " + reason +
         "\n\nDelete it for good? It cannot be brought back.";
}

std::string failureSummary(TFileWorkKind kind, std::size_t failures) {
  const char* done = kind == TFileWorkKind::moveToTrash ? "deleted"
                     : kind == TFileWorkKind::copy      ? "copied"
                     : kind == TFileWorkKind::rename    ? "renamed"
                                                        : "moved";
  return (failures == 1 ? std::string("1 file could not be ")
                        : std::to_string(failures) + " files could not be ") +
         done + ":";
}

std::vector<std::string> distinctFiles(const std::vector<std::string>& sources) {
  // A trash takes a name from its folder: two rows reach the same one when their Locations
  // are equal, or name it through different ways to its folder (a linked folder, "..").
  std::unordered_set<std::string> seen;
  // Keeps the first spelling of each file, in the given order. With /b linked to /a, "/a/x.mp3"
  // and "/b/x.mp3" both become "/a/x.mp3", and only the first is kept. The last name is not
  // resolved, so a link to a file and the file itself remain two entries.
  std::vector<std::string> distinct;
  for (const std::string& source : sources) {
    std::string entry = source;
    // Given a null buffer, realpath allocates the result, which is freed below. When the folder
    // cannot be resolved, the path is compared as it was written.
    if (char* folder =
            ::realpath(std::string(folderOf(kNativePathStyle, source)).c_str(), nullptr)) {
      entry = joinPath(kNativePathStyle, folder, namePartOf(kNativePathStyle, source));
      std::free(folder);
    }
    if (seen.insert(std::move(entry)).second) distinct.push_back(source);
  }
  return distinct;
}

namespace {

TClashAnswer askAboutClash(IDialogs& dialogs, const TClash& clash) {
  std::vector<TButton> buttons = {TButton::replace, TButton::skip};
  // The answers for all are offered only when more than one file is left for them to cover.
  if (clash.filesLeft > 1) {
    buttons.push_back(TButton::replaceAll);
    buttons.push_back(TButton::skipAll);
  }
  buttons.push_back(TButton::cancel);
  const TButton answer = dialogs.messageBox(
      {"Notification", clashQuestion(clash), TBoxIcon::question, buttons, TButton::skip});
  switch (answer) {
    case TButton::replace:
      return TClashAnswer::replace;
    case TButton::skip:
      return TClashAnswer::skip;
    case TButton::replaceAll:
      return TClashAnswer::replaceAll;
    case TButton::skipAll:
      return TClashAnswer::skipAll;
    // Whatever else the box returns counts as cancel, so an unexpected answer does not replace a
    // file.
    default:
      return TClashAnswer::cancel;
  }
}

}  // namespace

TJob fileWorkJob(IFileWork& work, const TFileRequest& request, TTransferReport& report) {
  const char* title = request.kind == TFileWorkKind::moveToTrash ? "Deleting files"
                      : request.kind == TFileWorkKind::copy      ? "Copying files"
                      : request.kind == TFileWorkKind::rename    ? "Renaming a file"
                                                                 : "Moving files";
  // The job holds references to all three arguments, so they must outlive it, and the report is
  // filled only once the job has run.
  return {title, [&work, &request, &report](IJobControl& control) {
            report = work.run(request, control);
          }};
}

TTransferReport TBatchFileWork::run(const TFileRequest& request, IJobControl& control) {
  // These two wrappers last for this one run and tie its questions and its progress to the job's
  // control.
  TJobDialogs dialogs(dialogs_, control);
  TJobTransferProgress progress(control);
  return run(request, dialogs, progress);
}

TTransferReport TBatchFileWork::run(const TFileRequest& request, IDialogs& dialogs,
                                    ITransferProgress& progress) {
  TTransferReport report =
      request.kind == TFileWorkKind::moveToTrash
          ? moveToTrash(request, dialogs, progress)
          : runTransfer(
                request, [&dialogs](const TClash& clash) { return askAboutClash(dialogs, clash); },
                progress, tuning_);
  // Failures are collected and shown in one box after the batch. The messages are copied, since
  // the report goes back to the caller with its failures intact; skipped files are not listed.
  if (!report.failures.empty()) {
    std::vector<std::string> messages;
    messages.reserve(report.failures.size());
    for (const TFileFailure& failure : report.failures) messages.push_back(failure.message);
    showErrorReport(dialogs, failureSummary(request.kind, report.failures.size()),
                    std::move(messages));
  }
  return report;
}

TTransferReport TBatchFileWork::moveToTrash(const TFileRequest& request, IDialogs& dialogs,
                                            ITransferProgress& progress) {
  TTransferReport report;
  if (request.sources.empty()) return report;
  const std::vector<std::string> files = distinctFiles(request.sources);
  // Every answer but yes leaves all the files alone and marks the batch as cancelled.
  if (askQuestion(dialogs, trashQuestion(files), {TButton::yes, TButton::no}) != TButton::yes) {
    report.cancelled = true;
    return report;
  }
  TTransferProgress state;
  // The total counts distinct files, so that progress can reach it when several rows share one
  // file.
  state.fileCount = files.size();
  for (const std::string& source : files) {
    state.currentFile = source;
    progress.progress(state);
    if (progress.stopRequested()) {
      report.cancelled = true;
      break;
    }
    // Counted before the outcome is known, because several branches below leave by continue. Three
    // files report 0, 1 and 2 done in the loop, and 3 after it.
    ++state.filesDone;
    const std::string deleting = "Cannot delete " + quotedPath(source);
    struct stat info;
    // lstat looks at a link itself, so a link whose target is gone can still be moved to the
    // trash.
    if (::lstat(source.c_str(), &info) != 0) {
      report.failures.push_back({source, failureMessage(deleting, errno)});
      continue;
    }
    // A row's file, or a link standing for it; never a folder and what it holds.
    if (!S_ISREG(info.st_mode) && !S_ISLNK(info.st_mode)) {
      report.failures.push_back({source, notOrdinaryFileMessage(deleting, info.st_mode)});
      continue;
    }
    // An empty result means the file went to the trash. Otherwise it holds the reason, which is
    // used in the question and in the note on a kept file.
    const auto refusal = trash_.moveToTrash(source);
    if (!refusal) {
      ++report.done;
      continue;
    }
    const TButton answer = askQuestion(dialogs, deleteForGoodQuestion(source, *refusal),
                                       {TButton::yes, TButton::no, TButton::cancel});
    // Cancel ends the batch here; files already dealt with stay as they are and remain counted in
    // done.
    if (answer == TButton::cancel) {
      report.cancelled = true;
      break;
    }
    // No keeps this one file and goes on to the next; it is recorded as skipped, not as a failure.
    if (answer != TButton::yes) {
      report.skipped.push_back({source, "Kept " + quotedPath(source) + ". " + *refusal});
    } else if (::unlink(source.c_str()) != 0) {
      report.failures.push_back({source, failureMessage(deleting, errno)});
    } else {
      ++report.done;
    }
  }
  // The closing report names no file and is sent after a cancelled batch too.
  state.currentFile.clear();
  progress.progress(state);
  return report;
}

}  // namespace tunevine
