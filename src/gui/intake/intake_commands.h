#pragma once

#include <QList>
#include <QUrl>
#include <span>

#include "core/app/playlist_rows.h"
#include "gui/app/command_binding.h"
#include "platform/dialogs.h"

namespace tunevine {

// The two roads by which single files become rows: the add-file dialog and files dropped
// from the desktop. A list file chosen in the dialog (".m3u", ".pls", ".xspf") adds its
// entries. Neither touches the saved state of the list. A file that exists but
// cannot be opened stops the command with TSystemError; the rows added before it stay.
class TIntakeCommands {
 public:
  TIntakeCommands(TPlaylistRows& rows, IDialogs& dialogs);

  static std::span<const TCommand<TIntakeCommands>> commands();

  void Addmusicfile1Click();
  // Files dropped on the list (WMDROPFILES on the desktop these lists come from), in order:
  // local files that exist become rows; folders, missing paths and other URLs are passed
  // over.
  void filesDropped(const QList<QUrl>& urls);

  static TFileDialogSettings audioDialogSettings();

 private:
  TPlaylistRows& rows_;
  IDialogs& dialogs_;
};

}  // namespace tunevine
