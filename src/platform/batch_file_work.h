#pragma once

#include <string>
#include <vector>

#include "core/fileops/temporary_copy.h"
#include "platform/dialogs.h"
#include "platform/file_work.h"
#include "platform/trash.h"

namespace tunevine {

// The file work on a desktop: move, copy and rename through the core's transfer engine,
// delete through the desktop trash, every question and the end-of-batch error report in
// the window's message boxes.
class TBatchFileWork : public IFileWork {
 public:
  TBatchFileWork(IDialogs& dialogs, ITrash& trash, TCopyTuning tuning = {})
      : dialogs_(dialogs), trash_(trash), tuning_(std::move(tuning)) {}

  // As a job's work: the boxes go to the user-interface thread through the job's control.
  TTransferReport run(const TFileRequest& request, IJobControl& control) override;
  // On the thread of the dialogs given.
  TTransferReport run(const TFileRequest& request, IDialogs& dialogs, ITransferProgress& progress);

  // For the batches to come.
  void setTuning(TCopyTuning tuning) { tuning_ = std::move(tuning); }
  IDialogs& dialogs() const { return dialogs_; }

 private:
  TTransferReport moveToTrash(const TFileRequest& request, IDialogs& dialogs,
                              ITransferProgress& progress);

  IDialogs& dialogs_;
  ITrash& trash_;
  TCopyTuning tuning_;
};

// The sources that name distinct files to the trash, each by the first row's path that names
// it, in order.
std::vector<std::string> distinctFiles(const std::vector<std::string>& sources);

// The texts of the batch's boxes.
std::string trashQuestion(const std::vector<std::string>& sources);
std::string clashQuestion(const TClash& clash);
std::string deleteForGoodQuestion(const std::string& path, const std::string& reason);
// The summary line of the report of the files that failed; their messages are its list.
std::string failureSummary(TFileWorkKind kind, std::size_t failures);

}  // namespace tunevine
