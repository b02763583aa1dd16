#pragma once

#include <span>

#include "core/app/run_state.h"
#include "core/document/document.h"
#include "gui/kit/command_binding.h"
#include "gui/kit/command_context.h"
#include "platform/dialogs.h"
#include "platform/job_runner.h"

namespace tunevine {

// File > "Export with files...": the folder dialog, then the export (core/fileops
// list_export) as a job with progress and Cancel, then its report.
class TListExportCommand {
 public:
  explicit TListExportCommand(const TCommandContext& context)
      : rows_(context.rows),
        state_(context.state),
        dialogs_(context.dialogs),
        jobs_(context.jobs) {}

  static std::span<const TCommand<TListExportCommand>> commands();

  void Exportwithfiles1Click();

  static constexpr std::string_view kFolderTitle = "Export the list with its files to";

 private:
  const TDocument& rows_;
  const TRunState& state_;
  IDialogs& dialogs_;
  IJobRunner& jobs_;
};

}  // namespace tunevine
