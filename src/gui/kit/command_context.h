#pragma once

#include "core/app/run_state.h"
#include "core/document/document.h"
#include "core/document/history.h"
#include "core/dragdrop/drag_driver.h"
#include "core/dragdrop/list_drag_gesture.h"
#include "platform/dialogs.h"
#include "platform/file_work.h"
#include "platform/job_runner.h"
#include "platform/opener.h"

class QWidget;

namespace tunevine {

// The windows of tools of their own, each behind a seam of its command's folder.
class ISortDialog;
class IListFixWindows;
class IRenameToolWindow;
// Parts of the main window that some commands work through.
class TPlaylistView;
class TCaptionEdit;
class TForm4;

// The platform as the window sees it: every seam that tests replace.
struct TWindowPlatform {
  IDialogs& dialogs;
  IOpener& opener;
  IJobRunner& jobs;
  IDragDriver& drag;
  IFileWork& files;
  ISortDialog& sortDialog;
  IListFixWindows& listFixWindows;
  IRenameToolWindow& renameToolWindow;
};

// What a command's handler class may reach, each by its name: the main window makes one and
// gives it to every handler class, which takes what it uses. A new dependency is a new
// member here, and only the classes that use it change.
struct TCommandContext {
  TDocument& rows;
  // Every change of the rows goes into it; a command opens a step of its own name, and the
  // window opens one around each command it runs.
  THistory& history;
  TRunState& state;
  // The platform's dialogs, opening where the user last left each one.
  IDialogs& dialogs;
  IJobRunner& jobs;
  const TWindowPlatform& platform;
  QWidget& mainWindow;
  TPlaylistView& listView;
  TCaptionEdit& captionEdit;
  TForm4& refreshWizard;
  TMouseDownPoint& mouseDown;
};

}  // namespace tunevine
