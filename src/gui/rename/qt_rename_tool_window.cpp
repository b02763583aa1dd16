/*
 * Runs the rename dialog over the owner and returns its pattern, or nullopt when it closes without
 * being accepted.
 */
#include "gui/rename/qt_rename_tool_window.h"

#include "gui/rename/rename_tool_dialog.h"

namespace tunevine {

std::optional<std::string> TQtRenameToolWindow::chooseRenamePattern(
    const std::string& offered, const TRenamePreviewer& previewer) {
  TRenameToolDialog dialog(offered, previewer, owner_);
  if (dialog.exec() != QDialog::Accepted) return std::nullopt;
  return dialog.pattern();
}

}  // namespace tunevine
