// tunevine-gui-open-bench: times "&Open list..." of a long generated list in the real
// window (reading, the rows reaching the model, the views laid out and painted) beside
// "tunevine-cli read" of the same list, run as its own process with its output thrown
// away. A wrong row count fails the run; a slow one only shows.
#include <sys/wait.h>
#include <unistd.h>

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>
#include <string_view>

#include "bench/bench_clock.h"
#include "bench/bench_fixtures.h"
#include "gui/app/form1.h"
#include "platform/scripted/scripted_dialogs.h"
#include "platform/scripted/scripted_drag_driver.h"
#include "platform/scripted/scripted_job_runner.h"

namespace {

using namespace tunevine;
using namespace tunevine::bench;

struct TSizes {
  std::size_t treeFiles;
  std::size_t treeFolders;
  std::size_t listEntries;
  int repeats;
};

// Runs the command-line tool on the list and waits for it; throws when it fails.
void runCliRead(const std::string& listFile) {
  std::fflush(stdout);
  const pid_t child = ::fork();
  if (child < 0) throw std::runtime_error("fork failed");
  if (child == 0) {
    if (!std::freopen("/dev/null", "w", stdout)) ::_exit(127);
    ::execl(TUNEVINE_CLI_PATH, "tunevine-cli", "read", listFile.c_str(), nullptr);
    ::_exit(127);
  }
  int status = 0;
  if (::waitpid(child, &status, 0) < 0 || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    throw std::runtime_error("tunevine-cli read failed");
  }
}

// Lets the window finish what the open started: delayed layouts, then one paint.
void settle(TForm1& form) {
  for (int i = 0; i < 3; ++i) QApplication::processEvents();
  form.listView()->currentView()->viewport()->repaint();
}

int run(bool quick, int argc, char** argv) {
  const TSizes sizes = quick ? TSizes{1000, 100, 2000, 2} : TSizes{20000, 2000, 100000, 5};
  std::printf("tunevine-gui-open-bench: %s sizes, load %s\n", quick ? "quick" : "full",
              loadAverage().c_str());
  TScratchFolder scratch;
  const TAudioTree tree(scratch.file("music"), sizes.treeFiles, sizes.treeFolders, 1);
  tree.create();
  const TGeneratedList list(tree, sizes.listEntries, 2);
  const std::string listFile = scratch.file("long.m3u");
  const std::size_t bytes = list.writeTo(listFile);
  std::printf("list: %zu entries, %zu bytes\n", sizes.listEntries, bytes);

  QApplication app(argc, argv);
  TScriptedDialogs dialogs;
  TRecordingOpener opener;
  TScriptedJobRunner jobs;
  TScriptedDragDriver drag;
  TForm1 form({dialogs, opener, jobs, drag});
  form.show();
  form.activateWindow();
  settle(form);
  form.FormActivate();

  for (const char* view : {"Report1", "Icon1"}) {
    form.action(view)->trigger();
    const auto openInWindow = [&] {
      dialogs.then(std::vector<std::string>{listFile});
      const double seconds = stopwatch([&] {
        form.action("Open1")->trigger();
        settle(form);
      });
      if (form.rows().Count() != sizes.listEntries ||
          form.model()->rowCount() != static_cast<int>(sizes.listEntries)) {
        throw std::runtime_error("the window shows the wrong number of rows");
      }
      return seconds;
    };
    const auto cliRead = [&] { return stopwatch([&] { runCliRead(listFile); }); };
    const TPairTimings timings = timeBeside(sizes.repeats, openInWindow, cliRead);
    std::printf(
        "%-7s view: open in the window %.3f s (best %.3f), tunevine-cli read %.3f s "
        "(best %.3f): ratio %.2f (goal within 2)\n",
        view, timings.subject.median, timings.subject.best, timings.floor.median,
        timings.floor.best, timings.ratio());
  }
  if (!dialogs.unexpected().empty()) throw std::runtime_error(dialogs.unexpected().front());
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  bool quick = false;
  for (int i = 1; i < argc; ++i) {
    if (std::string_view(argv[i]) == "--quick") {
      quick = true;
    } else {
      std::fprintf(stderr, "usage: tunevine-gui-open-bench [--quick]\n");
      return 2;
    }
  }
  // Without a display the window is laid out and painted offscreen all the same.
  if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
  }
  try {
    return run(quick, argc, argv);
  } catch (const std::exception& failure) {
    std::fprintf(stderr, "tunevine-gui-open-bench: %s\n", failure.what());
    return 1;
  }
}
