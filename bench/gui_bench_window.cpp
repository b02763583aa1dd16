/*
 * Prepares the process for a window bench and drives the window between measurements. The
 * environment is set first, then the application is made, then the bench runs and builds its
 * window. Both the window's construction and the benches' timed steps end in settle, so that
 * layout and painting are counted.
 */
#include "bench/gui_bench_window.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QTemporaryDir>
#include <cstdio>
#include <stdexcept>
#include <string>
#include <string_view>

#include "bench/bench_report.h"

namespace tunevine::bench {

int windowBenchMain(const char* name, int argc, char** argv,
                    const std::function<int(bool quick)>& run) {
  bool quick = false;
  for (int i = 1; i < argc; ++i) {
    if (std::string_view(argv[i]) == "--quick") {
      quick = true;
    } else {
      std::fprintf(stderr, "usage: %s [--quick]\n", name);
      return 2;
    }
  }
  // A platform the caller has chosen is kept, even without a display.
  if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
  }
  // The window's settings (its mode, the views, the folders) go to a folder of the run's own:
  // a user's settings would time another window than the one the bench means.
  QTemporaryDir settingsHome;
  if (!settingsHome.isValid()) {
    std::fprintf(stderr, "%s: cannot make a folder for the window's settings\n", name);
    return 1;
  }
  qputenv("XDG_CONFIG_HOME", settingsHome.path().toLocal8Bit());
  return runReportingFailures(name, [&] {
    // Made only now because Qt picks its platform plugin from the environment when the application
    // is constructed.
    QApplication app(argc, argv);
    return run(quick);
  });
}

TBenchWindow::TBenchWindow(IJobRunner& jobs, const std::string& trashFolder)
    : files(dialogs, trashFolder),
      form({dialogs, opener, jobs, drag, files, sortKeys, listFixWindows, renameToolWindow}) {
  form.show();
  form.activateWindow();
  settle(form);
  form.FormActivate();
}

// Reports just the first unexpected dialog.
void TBenchWindow::checkAnswers() const {
  if (!dialogs.unexpected().empty()) throw std::runtime_error(dialogs.unexpected().front());
}

void settle(TForm1& form) {
  // Handling events can queue further ones, which the later passes pick up. repaint() then paints
  // at once, where update() would only schedule it.
  for (int i = 0; i < 3; ++i) QApplication::processEvents();
  form.listView()->currentView()->viewport()->repaint();
}

}  // namespace tunevine::bench
