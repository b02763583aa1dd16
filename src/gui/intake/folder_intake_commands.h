#pragma once

#include <span>

#include "core/app/run_state.h"
#include "core/document/document.h"
#include "gui/kit/command_binding.h"
#include "gui/kit/command_context.h"
#include "platform/dialogs.h"
#include "platform/job_runner.h"

namespace tunevine {

// "Add recursive...": the user picks a folder, and the walk over it appends a row for each
// audio file below it, as a long job with progress and Cancel. The saved state of the list
// stays as it was.
class TFolderIntakeCommands {
 public:
  explicit TFolderIntakeCommands(const TCommandContext& context);

  static std::span<const TCommand<TFolderIntakeCommands>> commands();

  // Throws TSystemError when the walk stops at a folder or file it cannot read; the rows
  // found before stay.
  void Addrecursive1Click();

 private:
  TDocument& rows_;
  const TRunState& state_;
  IDialogs& dialogs_;
  IJobRunner& jobs_;
};

}  // namespace tunevine
