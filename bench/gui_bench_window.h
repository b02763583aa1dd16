#pragma once

#include <functional>
#include <optional>
#include <span>
#include <vector>

#include "gui/app/form1.h"
#include "gui/intake/qt_list_fix_windows.h"
#include "gui/rename/qt_rename_tool_window.h"
#include "platform/scripted/scripted_dialogs.h"
#include "platform/scripted/scripted_drag_driver.h"
#include "platform/scripted/scripted_file_work.h"

namespace tunevine::bench {

// The main of a window bench: takes --quick, puts the window offscreen when there is no
// display (it is laid out and painted all the same), makes the application and runs the
// bench, reporting what it throws.
int windowBenchMain(const char* name, int argc, char** argv,
                    const std::function<int(bool quick)>& run);

// The sort keys dialog, answered with the same keys every time.
class TFixedSortKeys : public ISortDialog {
 public:
  std::vector<TSortKey> keys;
  std::optional<std::vector<TSortKey>> chooseSortKeys(std::span<const TSortKey>) override {
    return keys;
  }
};

// The real main window with scripted dialog answers and file work (trashing into the given
// folder), shown, activated and settled, its start-up step done.
struct TBenchWindow {
  TBenchWindow(IJobRunner& jobs, const std::string& trashFolder);
  // Throws when a dialog came that the bench did not answer.
  void checkAnswers() const;

  TScriptedDialogs dialogs;
  TRecordingOpener opener;
  TScriptedDragDriver drag;
  TScriptedFileWork files;
  TFixedSortKeys sortKeys;
  TQtListFixWindows listFixWindows{dialogs};  // no bench runs the fix tool
  TQtRenameToolWindow renameToolWindow;       // nor the rename tool
  TForm1 form;
};

// Lets the window finish what a command started: delayed layouts, then one paint.
void settle(TForm1& form);

}  // namespace tunevine::bench
