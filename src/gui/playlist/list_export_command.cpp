/*
 * Runs the export from the folder question to the final report. The plan is made first, and a
 * failure there ends the command before a job starts. The job then copies by that plan, with
 * TJobTransferProgress passing progress out to the job's window and the stop request back in. What
 * the job leaves in report or failure decides which box is shown at the end.
 */
#include "gui/playlist/list_export_command.h"

#include <array>
#include <optional>

#include "core/app/system_error.h"
#include "core/fileops/list_export.h"

namespace tunevine {

namespace {

// The engine's progress shown in the job's window; Cancel reaches the engine.
class TJobTransferProgress : public ITransferProgress {
 public:
  explicit TJobTransferProgress(IJobControl& control) : control_(control) {}
  void progress(const TTransferProgress& state) override {
    TJobProgress shown;
    shown.item = state.currentFile;
    shown.counts = std::to_string(state.filesDone) + " of " + std::to_string(state.fileCount) +
                   " files copied";
    // With no bytes to copy there is nothing to divide by, and percent keeps its default.
    // Otherwise 150 of 200 bytes gives 75.
    if (state.byteCount > 0) {
      shown.percent = static_cast<int>(state.bytesDone * 100 / state.byteCount);
    }
    control_.report(std::move(shown));
  }
  bool stopRequested() override { return control_.stopRequested(); }

 private:
  IJobControl& control_;
};

}  // namespace

std::span<const TCommand<TListExportCommand>> TListExportCommand::commands() {
  using T = TListExportCommand;
  static constexpr std::array<TCommand<T>, 1> table = {{
      {"Exportwithfiles1Click", &T::Exportwithfiles1Click},
  }};
  return table;
}

void TListExportCommand::Exportwithfiles1Click() {
  const std::optional<std::string> folder = dialogs_.selectfolder(std::string(kFolderTitle));
  if (!folder) return;
  TExportOptions options;
  options.listFileName = state_.ListFileName.empty() ? std::string("list") : state_.ListFileName;
  options.folder = *folder;
  TExportPlan plan;
  try {
    plan = planExport(rows_, options);
  } catch (const TSystemError& error) {
    showErrorBox(dialogs_, error.what());
    return;
  }
  TExportReport report;
  // The job's body catches the error and leaves its text here, so the box comes up after run() is
  // done. The body fills these locals by reference, so run() must not return before the body ends.
  std::optional<std::string> failure;
  jobs_.run({"Exporting the list with its files", [&](IJobControl& control) {
               TJobTransferProgress progress(control);
               try {
                 report = runExport(rows_, options, plan, progress);
               } catch (const TSystemError& error) {
                 failure = error.what();
               }
             }});
  if (failure) {
    showErrorBox(dialogs_, *failure);
    return;
  }
  std::string summary = std::to_string(report.copied) + " files copied, " +
                        std::to_string(report.unchanged) + " unchanged";
  summary += report.listWritten ? "; the list is " + plan.listPath
                                : "; stopped before the end, the list was not written";
  const std::vector<std::string> lines = exportReportLines(report);
  // A stopped export goes to the report window even when it has no lines.
  if (lines.empty() && report.listWritten) {
    showInformationBox(dialogs_, "Export with files", summary + ".");
  } else {
    showErrorReport(dialogs_, summary + ".", lines);
  }
}

}  // namespace tunevine
