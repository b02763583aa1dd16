#pragma once

#include <span>
#include <string>
#include <vector>

#include "core/app/run_state.h"
#include "core/document/document.h"
#include "gui/intake/list_fix_windows.h"
#include "gui/kit/command_binding.h"
#include "gui/kit/command_context.h"
#include "platform/dialogs.h"
#include "platform/job_runner.h"

namespace tunevine {

// "List fix tool...": finds where the files of missing rows (status rsNotFound or rsDeleted,
// or no file at their Location) are now, and points the rows the user accepts there. The user
// chooses the folders to search (the list file's own offered first, then the ones searched
// last for this list; never another list's, which would find that list's files by the same
// names); one walk indexes them as a long job with progress and Cancel; the preview shows each
// missing row with the files it may take, best first, and the folder prefix that moved; "Apply"
// relinks the accepted rows (Location, file name, rsUntouched) and makes the list unsaved. Cancel
// at any point changes nothing, and rows that were not missing are never touched.
class TListFixCommands {
 public:
  explicit TListFixCommands(const TCommandContext& context);

  static std::span<const TCommand<TListFixCommands>> commands();

  // A chosen folder that cannot be opened ends the command with TSystemError before the
  // walk; folders below that cannot be read are passed over and named in the preview.
  void listfixtool1Click();

 private:
  TDocument& rows_;
  TRunState& state_;
  IDialogs& dialogs_;
  IJobRunner& jobs_;
  IListFixWindows& windows_;
};

}  // namespace tunevine
