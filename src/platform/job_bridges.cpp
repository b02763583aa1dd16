/*
 * Lets a job's code use dialogs and report progress through the job's control. Each dialog call
 * runs the wrapped one as a step on the user-interface thread and returns what that step stored;
 * transfer progress becomes one line of counts and a percentage.
 */
#include "platform/job_bridges.h"

#include <cstdio>

namespace tunevine {

TButton TJobDialogs::messageBox(const TMessageBox& box) {
  TButton answer = TButton::cancel;
  // Capturing locals by reference works because onUserThread returns only once the step has ended;
  // an exception from the dialog leaves through this call, so no answer is returned.
  control_.onUserThread([&] { answer = dialogs_.messageBox(box); });
  return answer;
}

std::vector<std::string> TJobDialogs::openFiles(const TFileDialogSettings& settings) {
  std::vector<std::string> names;
  control_.onUserThread([&] { names = dialogs_.openFiles(settings); });
  return names;
}

std::optional<std::string> TJobDialogs::saveFile(const TFileDialogSettings& settings) {
  std::optional<std::string> name;
  control_.onUserThread([&] { name = dialogs_.saveFile(settings); });
  return name;
}

std::optional<std::string> TJobDialogs::selectfolder(const std::string& title) {
  std::optional<std::string> folder;
  control_.onUserThread([&] { folder = dialogs_.selectfolder(title); });
  return folder;
}

std::optional<std::size_t> TJobDialogs::chooseItem(const TItemChoice& choice) {
  std::optional<std::size_t> chosen;
  control_.onUserThread([&] { chosen = dialogs_.chooseItem(choice); });
  return chosen;
}

void TJobTransferProgress::progress(const TTransferProgress& progress) {
  TJobProgress shown;
  shown.item = progress.currentFile;
  shown.counts = std::to_string(progress.filesDone) + " of " + std::to_string(progress.fileCount) +
                 (progress.fileCount == 1 ? " file" : " files");
  if (progress.byteCount > 0) {
    char bytes[64];
    std::snprintf(bytes, sizeof bytes, ", %.1f of %.1f MB",
                  static_cast<double>(progress.bytesDone) / 1e6,
                  static_cast<double>(progress.byteCount) / 1e6);
    shown.counts += bytes;
    // The fraction is dropped: 12,500,000 of 40,000,000 bytes gives 31.
    shown.percent = static_cast<int>(progress.bytesDone * 100 / progress.byteCount);
  } else if (progress.fileCount > 0) {
    // Without a byte total, 3 of 10 files gives 30; with no files either, percent stays -1,
    // meaning unknown.
    shown.percent = static_cast<int>(progress.filesDone * 100 / progress.fileCount);
  }
  control_.report(std::move(shown));
}

}  // namespace tunevine
