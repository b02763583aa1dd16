#pragma once

#include <span>
#include <string>

#include "core/app/run_state.h"
#include "core/document/document.h"
#include "core/rename/rename_execute.h"
#include "gui/kit/command_binding.h"
#include "gui/kit/command_context.h"
#include "gui/rename/rename_tool_window.h"
#include "platform/dialogs.h"
#include "platform/job_runner.h"

namespace tunevine {

// "Audio files rename tool...". The tool takes the selected rows (every row when none is
// selected), reads their files' tags in the current mode as a job, shows the window with its
// preview, then plans again at Rename (the disk may have changed meanwhile) and renames as a
// job with progress and Cancel. The rows of each renamed file follow it, and the batch is one
// step of the history, whose undo gives the files their old names back (TRenameStepWork).
class TRenameCommands {
 public:
  explicit TRenameCommands(const TCommandContext& context);

  static std::span<const TCommand<TRenameCommands>> commands();

  void Filerenametool1Click();

  static constexpr std::string_view kOfferedPattern = "[%artist% - ]%title%";

 private:
  TDocument& rows_;
  THistory& history_;
  TRunState& state_;
  IDialogs& dialogs_;
  IJobRunner& jobs_;
  IRenameToolWindow& window_;
  std::string lastPattern_{kOfferedPattern};
};

}  // namespace tunevine
