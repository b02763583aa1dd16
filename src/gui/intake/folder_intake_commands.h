#pragma once

#include <span>

#include "core/app/playlist_rows.h"
#include "core/app/run_state.h"
#include "gui/app/command_binding.h"
#include "platform/dialogs.h"
#include "platform/job_runner.h"

namespace tunevine {

// "Add recursive...": the user picks a folder, and the walk over it appends a row for each
// audio file below it, as a long job with progress and Cancel. The saved state of the list
// stays as it was.
class TFolderIntakeCommands {
 public:
  TFolderIntakeCommands(TPlaylistRows& rows, const TRunState& state, IDialogs& dialogs,
                        IJobRunner& jobs);

  static std::span<const TCommand<TFolderIntakeCommands>> commands();

  // Throws TSystemError when the walk stops at a folder or file it cannot read; the rows
  // found before stay.
  void Addrecursive1Click();

 private:
  TPlaylistRows& rows_;
  const TRunState& state_;
  IDialogs& dialogs_;
  IJobRunner& jobs_;
};

}  // namespace tunevine
