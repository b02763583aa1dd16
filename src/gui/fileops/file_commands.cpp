/*
 * Deletes, moves, copies and renames the files behind the rows. Each of these hands a core command
 * a callback, and the request that comes back through it runs as a job in runFileWork. Deletes,
 * moves and copies work under a history step marked as list only, while a rename attaches work of
 * its own to its step once the row has its new location. A rename takes two calls: Rename1Click
 * only opens the in-place editor, and ListView1Edited later receives the committed text.
 */
#include "gui/fileops/file_commands.h"

#include <sys/stat.h>

#include <array>

#include "core/fileops/row_file_rules.h"
#include "gui/kit/disabled_window.h"
#include "gui/rename/rename_step_work.h"

namespace tunevine {

TFileCommands::TFileCommands(const TCommandContext& context)
    : rows_(context.rows),
      history_(context.history),
      dialogs_(context.dialogs),
      work_(context.platform.files),
      jobs_(context.jobs),
      window_(context.mainWindow),
      captionEdit_(context.captionEdit) {}

std::span<const TCommand<TFileCommands>> TFileCommands::commands() {
  using T = TFileCommands;
  // Static storage keeps the returned span valid after the call. The array size has to grow with
  // each command added.
  static constexpr std::array<TCommand<T>, 9> table = {{
      {"Rename1Click", &T::Rename1Click},
      {"Delete1Click", &T::Delete1Click},
      {"Deleteandremove1Click", &T::Deleteandremove1Click},
      {"Move1Click", &T::Move1Click},
      {"Copyto1Click", &T::Copyto1Click},
      {"Deletechecked1Click", &T::Deletechecked1Click},
      {"Deleteandremovechecked1Click", &T::Deleteandremovechecked1Click},
      {"Movetochecked1Click", &T::Movetochecked1Click},
      {"Copyto3Click", &T::Copyto3Click},
  }};
  return table;
}

void TFileCommands::Rename1Click() {
  const auto focused = rows_.focusedIndex();
  // Focus and selection are separate, so a row can have the focus while nothing is selected; no
  // edit opens then.
  if (rows_.selectedCount() == 0 || !focused) return;
  captionEdit_.start(*focused);
}

THistory::TStep TFileCommands::listOnlyStep(const char* name) {
  THistory::TStep step = history_.step(name);
  // The suffix tells the user what undo will cover: "Delete checked" becomes "Delete checked (list
  // only)".
  step.rename(std::string(name) + " (list only)");
  step.setWork(std::make_shared<TListOnlyFileStep>());
  return step;
}

void TFileCommands::deleteRows(TRowQualifier by, bool andRemove, const char* name) {
  // Declared before the step, so it is destroyed after it: the window stays disabled until the
  // step has ended, also when the command throws.
  const TDisabledWindow disabled(window_);
  const THistory::TStep step = listOnlyStep(name);
  runDeleteCommand(rows_, by, andRemove, [this](const TFileRequest& r) { runFileWork(r); });
}

void TFileCommands::Move1Click() {
  sendToFolder(TRowQualifier::selected, runMoveCommand, "Move selected");
}

void TFileCommands::Copyto1Click() {
  sendToFolder(TRowQualifier::selected, runCopyCommand, "Copy selected");
}

void TFileCommands::Movetochecked1Click() {
  sendToFolder(TRowQualifier::checked, runMoveCommand, "Move checked");
}

void TFileCommands::Copyto3Click() {
  sendToFolder(TRowQualifier::checked, runCopyCommand, "Copy checked");
}

void TFileCommands::sendToFolder(TRowQualifier by, TFolderCommand command, const char* name) {
  const TDisabledWindow disabled(window_);
  // The folder is asked for before the step is opened, so a cancelled dialog leaves no step in the
  // history.
  const auto folder = dialogs_.selectfolder(std::string(kFolderDialogTitle));
  if (!folder) return;
  const THistory::TStep step = listOnlyStep(name);
  command(
      rows_, by, *folder, [this](const TFileRequest& r) { runFileWork(r); }, diskFileTest());
}

void TFileCommands::ListView1Edited(std::size_t row, std::string_view newText) {
  const TDisabledWindow disabled(window_);
  THistory::TStep step = history_.step("Rename file");
  // The path is copied and the file examined before the rename, because afterwards the row holds
  // the new location and the old name no longer leads to the file. lstat describes a symbolic link
  // itself rather than its target, which matches what a rename acts on.
  const std::string oldPath(rows_.track(row).location());
  struct stat before;
  const bool known = ::lstat(oldPath.c_str(), &before) == 0;
  const TRenameResult result =
      runRenameCommand(rows_, row, newText, [this](const TFileRequest& r) { runFileWork(r); });
  if (!result.refusal.empty()) showErrorBox(dialogs_, result.refusal);
  // Without a changed location, or without the details read beforehand, the step gets no file
  // work. A rename within a folder keeps device, inode, size and modification time, so the values
  // from before still identify the file under its new name.
  if (result.locationChanged && known) {
    TRenameBatch batch;
    batch.files.push_back({oldPath,
                           std::string(rows_.track(row).location()),
                           {before.st_dev, before.st_ino},
                           before.st_size,
                           before.st_mtim});
    step.setWork(std::make_shared<TRenameStepWork>(std::move(batch), jobs_, dialogs_));
  }
}

void TFileCommands::runFileWork(const TFileRequest& request) {
  // What the batch did is read from the disk afterwards; its failures it reports itself.
  TTransferReport report;
  jobs_.run(fileWorkJob(work_, request, report));
}

}  // namespace tunevine
