/*
 * Shows the two windows as dialogs that live for one call: exec() blocks until the dialog closes,
 * and an ending other than Accepted counts as the user cancelling.
 */
#include "gui/intake/qt_list_fix_windows.h"

#include "gui/intake/relink_preview_dialog.h"
#include "gui/intake/search_folders_dialog.h"

namespace tunevine {

std::vector<std::string> TQtListFixWindows::chooseSearchFolders(
    const std::vector<std::string>& offered) {
  TSearchFoldersDialog dialog(dialogs_, offered, owner_);
  if (dialog.exec() != QDialog::Accepted) return {};
  return dialog.folders();
}

bool TQtListFixWindows::reviewRelinks(TRelinkReview& review, const TRelinkSearchSummary& search) {
  TRelinkPreviewDialog dialog(review, search, owner_);
  return dialog.exec() == QDialog::Accepted;
}

}  // namespace tunevine
