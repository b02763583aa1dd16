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
// message boxes. The dialogs are called on the thread that runs the batch; when that is a
// worker, they must bring each box to the user-interface thread and wait for its answer.
class TBatchFileWork : public IFileWork {
 public:
  TBatchFileWork(IDialogs& dialogs, ITrash& trash, TCopyTuning tuning = {})
      : dialogs_(dialogs), trash_(trash), tuning_(std::move(tuning)) {}

  TTransferReport run(const TFileRequest& request, ITransferProgress& progress) override;
  // For the batches to come.
  void setTuning(TCopyTuning tuning) { tuning_ = std::move(tuning); }

 private:
  TTransferReport moveToTrash(const TFileRequest& request, ITransferProgress& progress);
  TClashAnswer askAboutClash(const TClash& clash);

  IDialogs& dialogs_;
  ITrash& trash_;
  TCopyTuning tuning_;
};

// The texts of the batch's boxes.
std::string trashQuestion(const std::vector<std::string>& sources);
std::string clashQuestion(const TClash& clash);
std::string deleteForGoodQuestion(const std::string& path, const std::string& reason);
std::string failureReport(TFileWorkKind kind, const std::vector<TFileFailure>& failures);

}  // namespace tunevine
