// tunevine-gui-open-bench: times "&Open list..." of a long generated list in the real
// window (reading, the rows reaching the model, the views laid out and the first rows
// painted) beside "tunevine-cli read" of the same list, run as its own process with its
// output thrown away; the goal is 1.2 times the read. A wrong row count fails the run; a slow
// one only shows.
#include <QAction>
#include <cstdio>
#include <string>

#include "bench/bench_clock.h"
#include "bench/bench_fixtures.h"
#include "bench/bench_process.h"
#include "bench/gui_bench_window.h"
#include "platform/scripted/scripted_job_runner.h"

namespace {

using namespace tunevine;
using namespace tunevine::bench;

struct TSizes {
  std::size_t listEntries;
  int repeats;
};

// As in tunevine-bench: the list names each file of a library of half its length about once,
// in album folders of twelve files, and about as many files gone from those folders.
constexpr std::size_t kFilesPerAlbum = 12;
constexpr double kGoal = 1.2;

int run(bool quick) {
  const TSizes sizes = quick ? TSizes{2000, 2} : TSizes{1000000, 5};
  std::printf("tunevine-gui-open-bench: %s sizes, load %s\n", quick ? "quick" : "full",
              loadAverage().c_str());
  TScratchFolder scratch;
  const std::size_t files = sizes.listEntries / 2;
  const TAudioTree tree(scratch.file("music"), files, files / kFilesPerAlbum, 1);
  tree.create(TAudioTree::TContent::empty);
  const TGeneratedList list(tree, sizes.listEntries, 2);
  const std::string listFile = scratch.file("long.m3u");
  const std::size_t bytes = list.writeTo(listFile);
  std::printf("list: %zu entries, %zu bytes\n", sizes.listEntries, bytes);

  TScriptedJobRunner jobs;
  TBenchWindow window(jobs, scratch.file("trash"));
  TForm1& form = window.form;
  TScriptedDialogs& dialogs = window.dialogs;

  for (const char* view : {"Report1", "Icon1"}) {
    form.action(view)->trigger();
    const auto openInWindow = [&] {
      dialogs.then(std::vector<std::string>{listFile});
      const double seconds = stopwatch([&] {
        form.action("Open1")->trigger();
        settle(form);
      });
      if (form.rows().count() != sizes.listEntries ||
          form.model()->rowCount() != static_cast<int>(sizes.listEntries)) {
        throw std::runtime_error("the window shows the wrong number of rows");
      }
      return seconds;
    };
    const auto cliRead = [&] {
      return stopwatch([&] { runProcess({TUNEVINE_CLI_PATH, "read", listFile}); });
    };
    const TPairTimings timings = timeBeside(sizes.repeats, openInWindow, cliRead);
    std::printf(
        "%-7s view: open in the window %.3f s (best %.3f), tunevine-cli read %.3f s "
        "(best %.3f): ratio %.2fx  goal <= %.1fx  %s\n",
        view, timings.subject.median, timings.subject.best, timings.floor.median,
        timings.floor.best, timings.ratio(), kGoal, timings.ratio() <= kGoal ? "met" : "MISSED");
  }
  window.checkAnswers();
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  return windowBenchMain("tunevine-gui-open-bench", argc, argv, run);
}
