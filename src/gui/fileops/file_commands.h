#pragma once

#include <QWidget>
#include <cstddef>
#include <functional>
#include <span>
#include <string>
#include <string_view>

#include "core/document/document.h"
#include "core/fileops/file_commands.h"
#include "core/rename/rename_execute.h"
#include "gui/fileops/caption_edit.h"
#include "gui/kit/command_binding.h"
#include "gui/kit/command_context.h"
#include "platform/dialogs.h"
#include "platform/file_work.h"
#include "platform/job_runner.h"

namespace tunevine {

// The commands that work on the files behind the rows: rename the focused row's file,
// and delete (to the trash), move or copy the files of the selected or the checked rows.
// Each sends one request for all of its files to the file work, run as a job on the
// window's runner (its questions, progress, Cancel and error report), then looks at the
// disk again for every row. The main window is disabled from the start of a command to
// its end, also when the folder dialog is cancelled or the work fails.
class TFileCommands {
 public:
  explicit TFileCommands(const TCommandContext& context);

  static std::span<const TCommand<TFileCommands>> commands();

  // Opens the in-place edit of the focused row's file name, when a row is selected.
  void Rename1Click();
  void Delete1Click() { deleteRows(TRowQualifier::selected, false, "Delete selected"); }
  void Deleteandremove1Click() {
    deleteRows(TRowQualifier::selected, true, "Delete and remove selected");
  }
  void Move1Click();
  void Copyto1Click();
  void Deletechecked1Click() { deleteRows(TRowQualifier::checked, false, "Delete checked"); }
  void Deleteandremovechecked1Click() {
    deleteRows(TRowQualifier::checked, true, "Delete and remove checked");
  }
  void Movetochecked1Click();
  void Copyto3Click();

  // The end of a committed in-place edit: the row's file gets the new name in its folder, as
  // one step of the history whose undo gives the file its old name back. A name that cannot
  // be a file name is refused in the error box, and nothing changes.
  void ListView1Edited(std::size_t row, std::string_view newText);

  static constexpr std::string_view kFolderDialogTitle = "Select a directory";

 private:
  void deleteRows(TRowQualifier by, bool andRemove, const char* step);
  // The command's step of the history: its undo takes back the rows' side only.
  THistory::TStep listOnlyStep(const char* name);
  // Move or copy: the folder dialog, then the command with the folder chosen.
  using TFolderCommand = void (*)(TDocument&, TRowQualifier, const std::string&,
                                  const TRunFileWork&, const TFileTest&);
  void sendToFolder(TRowQualifier by, TFolderCommand command, const char* step);
  // Runs one request to its end as a job on the window's runner.
  void runFileWork(const TFileRequest& request);

  TDocument& rows_;
  THistory& history_;
  IDialogs& dialogs_;
  IFileWork& work_;
  IJobRunner& jobs_;
  QWidget& window_;
  TCaptionEdit& captionEdit_;
};

}  // namespace tunevine
