#include <QApplication>
#include <QTimer>
#include <memory>

#include "gui/app/application_identity.h"
#include "gui/app/command_line.h"
#include "gui/app/form1.h"
#include "gui/app/qt_sort_dialog.h"
#include "gui/app/startup_files.h"
#include "gui/app/test_state_file.h"
#include "gui/dragdrop/qt_drag_driver.h"
#include "gui/intake/qt_list_fix_windows.h"
#include "gui/rename/qt_rename_tool_window.h"
#include "platform/qt/qt_dialogs.h"
#include "platform/qt/qt_file_work.h"
#include "platform/qt/qt_job_runner.h"
#include "platform/qt/qt_opener.h"

int main(int argc, char* argv[]) {
  // The help and version texts need no display: a platform without one prints them where
  // there is none (a -platform option still has the last word).
  if (tunevine::asksForTextOnly(argc, argv)) qputenv("QT_QPA_PLATFORM", "minimal");
  QApplication app(argc, argv);
  tunevine::describeApplication();
  const std::vector<std::string> files = tunevine::startupFiles(argc, argv);

  tunevine::TQtDialogs dialogs;
  tunevine::TQtOpener opener;
  tunevine::TQtJobRunner jobs;
  tunevine::TQtFileWork fileWork(dialogs);
  tunevine::TQtDragDriver drag;
  tunevine::TQtSortDialog sortDialog;
  tunevine::TQtListFixWindows listFixWindows(dialogs);
  tunevine::TQtRenameToolWindow renameToolWindow;
  tunevine::TForm1 form1(
      {dialogs, opener, jobs, drag, fileWork, sortDialog, listFixWindows, renameToolWindow});
  // The user's settings: the window as it was left, the dialogs' folders, the recent lists.
  form1.attachSettings(std::make_unique<tunevine::TWindowSettings>());
  drag.setSource(form1.listView());
  dialogs.setOwner(&form1);
  sortDialog.setOwner(&form1);
  listFixWindows.setOwner(&form1);
  renameToolWindow.setOwner(&form1);
  jobs.setWindow(&form1);
  // Tests that drive the program from outside read its rows here; see TTestStateFile.
  std::unique_ptr<tunevine::TTestStateFile> testState;
  if (const QString path = qEnvironmentVariable(tunevine::TTestStateFile::kVariable);
      !path.isEmpty()) {
    testState = std::make_unique<tunevine::TTestStateFile>(form1, path);
  }
  form1.show();
  // A new main window is active on the desktop these lists come from; without a window
  // manager (a bare X server) nothing would activate it, and the first activation's
  // start-up step would never run.
  form1.activateWindow();
  // The files of the command line open once the window is up, as if the user opened them.
  QTimer::singleShot(0, &form1, [&] { tunevine::openStartupFiles(form1, files); });
  return QApplication::exec();
}
