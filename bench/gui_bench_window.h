#pragma once

#include <functional>

#include "gui/app/form1.h"
#include "platform/scripted/scripted_dialogs.h"
#include "platform/scripted/scripted_drag_driver.h"
#include "platform/scripted/scripted_file_work.h"

namespace tunevine::bench {

// The main of a window bench: takes --quick, puts the window offscreen when there is no
// display (it is laid out and painted all the same), makes the application and runs the
// bench, reporting what it throws.
int windowBenchMain(const char* name, int argc, char** argv,
                    const std::function<int(bool quick)>& run);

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
  TForm1 form;
};

// Lets the window finish what a command started: delayed layouts, then one paint.
void settle(TForm1& form);

}  // namespace tunevine::bench
