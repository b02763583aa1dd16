/*
 * Runs batches through the job's control, with a plain folder as trash and an optional early stop.
 * Each run wraps the control in dialogs and progress, then puts the file counter around the
 * progress. The request is stored before the batch and the report after it, so equal indexes
 * belong together unless a batch throws.
 */
#include "platform/scripted/scripted_file_work.h"

#include <cerrno>

#include "core/fileops/rename_into_place.h"
#include "core/fileops/transfer_messages.h"
#include "core/files/path_style.h"
#include "platform/job_bridges.h"

namespace tunevine {

namespace {

// Passes progress on, and asks for a stop once enough files are done.
class TStoppingProgress : public ITransferProgress {
 public:
  TStoppingProgress(ITransferProgress& outer, std::optional<std::size_t> stopAfter)
      : outer_(outer), stopAfter_(stopAfter) {}
  void progress(const TTransferProgress& progress) override {
    filesDone_ = progress.filesDone;
    outer_.progress(progress);
  }
  bool stopRequested() override {
    // The count is the last one reported, so a limit of 0 stops at the first question, before any
    // progress.
    return (stopAfter_ && filesDone_ >= *stopAfter_) || outer_.stopRequested();
  }

 private:
  ITransferProgress& outer_;
  std::optional<std::size_t> stopAfter_;
  std::size_t filesDone_ = 0;
};

}  // namespace

// The index keeps equal names apart: a.mp3 trashed first and again second becomes 0-a.mp3 and
// 1-a.mp3.
std::string TFolderTrash::placeOf(std::size_t n) const {
  return joinPath(
      kNativePathStyle, folder_,
      std::to_string(n) + "-" + std::string(namePartOf(kNativePathStyle, trashed_.at(n))));
}

std::optional<std::string> TFolderTrash::moveToTrash(const std::string& path) {
  if (const auto refused = refused_.find(path); refused != refused_.end()) return refused->second;
  // Added before the move because placeOf() reads the name from here; a failed move takes it out
  // again, which frees its number.
  trashed_.push_back(path);
  if (const int failure =
          renameWithoutReplacing(path.c_str(), placeOf(trashed_.size() - 1).c_str())) {
    trashed_.pop_back();
    return failureMessage("The trash cannot take it", failure);
  }
  return std::nullopt;
}

TScriptedFileWork::TScriptedFileWork(IDialogs& dialogs, std::string trashFolder)
    : trash_(std::move(trashFolder)), work_(dialogs, trash_) {}

TTransferReport TScriptedFileWork::run(const TFileRequest& request, IJobControl& control) {
  requests_.push_back(request);
  TJobDialogs dialogs(work_.dialogs(), control);
  TJobTransferProgress progress(control);
  // Made anew for each run, so the count restarts at 0 and a limit changed during a batch waits
  // for the next.
  TStoppingProgress stopping(progress, stopAfter_);
  reports_.push_back(work_.run(request, dialogs, stopping));
  return reports_.back();
}

}  // namespace tunevine
