#pragma once

#include <span>

#include "core/app/playlist_rows.h"
#include "core/app/run_state.h"
#include "gui/app/command_binding.h"
#include "platform/dialogs.h"
#include "platform/job_runner.h"

namespace tunevine {

// File > "Export with files...": the folder dialog, then the export (core/fileops
// list_export) as a job with progress and Cancel, then its report.
class TListExportCommand {
 public:
  TListExportCommand(const TPlaylistRows& rows, const TRunState& state, IDialogs& dialogs,
                     IJobRunner& jobs)
      : rows_(rows), state_(state), dialogs_(dialogs), jobs_(jobs) {}

  static std::span<const TCommand<TListExportCommand>> commands();

  void Exportwithfiles1Click();

  static constexpr std::string_view kFolderTitle = "Export the list with its files to";

 private:
  const TPlaylistRows& rows_;
  const TRunState& state_;
  IDialogs& dialogs_;
  IJobRunner& jobs_;
};

}  // namespace tunevine
