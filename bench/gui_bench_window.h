#pragma once

#include <functional>
#include <initializer_list>

#include "gui/app/form1.h"
#include "platform/scripted/scripted_dialogs.h"

namespace tunevine::bench {

// The main of a window bench: takes --quick, puts the window offscreen when there is no
// display (it is laid out and painted all the same), makes the application and runs the
// bench, reporting what it throws.
int windowBenchMain(const char* name, int argc, char** argv,
                    const std::function<int(bool quick)>& run);

// The real main window with scripted dialog answers, shown, activated and settled, its
// start-up step done.
struct TBenchWindow {
  explicit TBenchWindow(IJobRunner& jobs);
  // Throws when a dialog came that the bench did not answer.
  void checkAnswers() const;

  TScriptedDialogs dialogs;
  TRecordingOpener opener;
  TForm1 form;
};

// Lets the window finish what a command started: delayed layouts, then one paint.
void settle(TForm1& form);

// Runs tunevine-cli with the words given, its output thrown away, and waits for it; throws
// when it fails. The window's benches time it beside the same work in the window.
void runCliQuietly(std::initializer_list<const char*> words);

}  // namespace tunevine::bench
