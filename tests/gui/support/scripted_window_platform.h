#pragma once

#include "gui/app/form1.h"
#include "platform/scripted/scripted_dialogs.h"
#include "platform/scripted/scripted_drag_driver.h"
#include "platform/scripted/scripted_file_work.h"
#include "platform/scripted/scripted_job_runner.h"
#include "support/scripted_tool_windows.h"
#include "support/temp_dir.h"

namespace tunevine::testing {

// Every piece of the platform a main window is given, answered by script, for tests that make
// a window of their own: the dialogs and tool windows answer as scripted, long work runs in
// the test's thread, and the file commands' trash is a scratch folder.
struct TScriptedWindowPlatform {
  TWindowPlatform pieces() {
    return {dialogs, opener, jobs, drag, files, sortDialog, listFixWindows, renameToolWindow};
  }

  TScriptedDialogs dialogs;
  TRecordingOpener opener;
  TScriptedJobRunner jobs;
  TTempDir trash{"tunevine-trash"};
  TScriptedFileWork files{dialogs, trash.path()};
  TScriptedDragDriver drag;
  TScriptedSortDialog sortDialog;
  TScriptedListFixWindows listFixWindows;
  TScriptedRenameToolWindow renameToolWindow;
};

}  // namespace tunevine::testing
