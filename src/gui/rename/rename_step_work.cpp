/*
 * Turns a batch of renames round as a job, then updates the rows and reports the files that
 * failed.
 */
#include "gui/rename/rename_step_work.h"

#include <string>
#include <vector>

#include "core/rename/rename_batch.h"
#include "core/rename/rename_undo.h"

namespace tunevine {

void TRenameStepWork::turn(TDocument& rows, const char* title, const char* done) {
  TUndoResult turned;
  jobs_.run({std::string(title), [&](IJobControl& control) {
               turned = undoRenameBatch(
                   batch_, [&] { return control.stopRequested(); },
                   [&](std::size_t count, std::size_t total) {
                     // 50 of 200 files gives 25 percent; a total of zero gives -1 instead of a
                     // division by zero.
                     control.report(
                         {{},
                          std::to_string(count) + " of " + std::to_string(total) + " files " + done,
                          total == 0 ? -1 : static_cast<int>(count * 100 / total)});
                   });
             }});
  followRenamedFiles(rows, turned.restored);
  // The batch handed back replaces the old one, so the next turn reverses this one and undo and
  // redo can share this method.
  batch_ = std::move(turned.batch);
  if (turned.notRestored.empty()) return;
  const std::size_t count = turned.notRestored.size();
  showErrorReport(
      dialogs_,
      std::to_string(count) + (count == 1 ? " file was not " : " files were not ") + done + ":",
      std::move(turned.notRestored));
}

}  // namespace tunevine
