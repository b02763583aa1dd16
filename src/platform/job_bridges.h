#pragma once

#include "core/fileops/transfer_report.h"
#include "platform/dialogs.h"
#include "platform/job_runner.h"

namespace tunevine {

// The window's dialogs for a job: each box or dialog is shown on the user-interface thread
// while the job waits for the answer.
class TJobDialogs : public IDialogs {
 public:
  TJobDialogs(IDialogs& dialogs, IJobControl& control) : dialogs_(dialogs), control_(control) {}

  TButton messageBox(const TMessageBox& box) override;
  std::vector<std::string> openFiles(const TFileDialogSettings& settings) override;
  std::optional<std::string> saveFile(const TFileDialogSettings& settings) override;
  std::optional<std::string> selectfolder(const std::string& title) override;
  std::optional<std::size_t> chooseItem(const TItemChoice& choice) override;

 private:
  IDialogs& dialogs_;
  IJobControl& control_;
};

// A transfer's progress as the job's progress window shows it: the file, "3 of 10 files,
// 12.5 of 40.0 MB", and the share of the bytes (of the files while no bytes are known);
// the job's stop request is the transfer's.
class TJobTransferProgress : public ITransferProgress {
 public:
  explicit TJobTransferProgress(IJobControl& control) : control_(control) {}

  void progress(const TTransferProgress& progress) override;
  bool stopRequested() override { return control_.stopRequested(); }

 private:
  IJobControl& control_;
};

}  // namespace tunevine
