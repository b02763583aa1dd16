#pragma once

#include "core/document/history.h"
#include "core/rename/rename_execute.h"
#include "platform/dialogs.h"
#include "platform/job_runner.h"

namespace tunevine {

// The history's step of a batch of renames (the rename tool's, or one in-place rename): its
// undo gives every file that is still the one renamed (the same inode, size and modification
// time) its old name back, as one batch run as a job, and the rows of those files follow;
// its redo gives them the new names again the same way. The files that cannot be turned are
// named in an error report, and their rows stay where their files are.
class TRenameStepWork final : public IStepWork {
 public:
  TRenameStepWork(TRenameBatch batch, IJobRunner& jobs, IDialogs& dialogs)
      : batch_(std::move(batch)), jobs_(jobs), dialogs_(dialogs) {}

  bool replaysItself() const override { return true; }
  void undo(TDocument& rows) override { turn(rows, "Undo rename", "renamed back"); }
  void redo(TDocument& rows) override { turn(rows, "Redo rename", "renamed again"); }

 private:
  void turn(TDocument& rows, const char* title, const char* done);

  TRenameBatch batch_;  // the renames the next turn takes back
  IJobRunner& jobs_;
  IDialogs& dialogs_;
};

}  // namespace tunevine
