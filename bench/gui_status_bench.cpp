// tunevine-gui-status-bench: times "&Select all" of a long list in the real window, up to
// the status bar's counts being right, beside "&Open list..." of the same list in the same
// window (the floor: a selection sweep must stay a small part of what opening costs), and
// beside "U&nselect all". Wrong counts fail the run; a slow sweep only shows.
#include <QAction>
#include <cstdio>
#include <string>

#include "bench/bench_clock.h"
#include "bench/bench_fixtures.h"
#include "bench/gui_bench_window.h"
#include "platform/scripted/scripted_job_runner.h"

namespace {

using namespace tunevine;
using namespace tunevine::bench;

int run(bool quick) {
  const std::size_t entries = quick ? 20000 : 1000000;
  const int repeats = quick ? 2 : 3;
  std::printf("tunevine-gui-status-bench: %s sizes, load %s\n", quick ? "quick" : "full",
              loadAverage().c_str());
  TScratchFolder scratch;
  const TAudioTree tree(scratch.file("music"), 2000, 200, 1);
  tree.create();
  const TGeneratedList list(tree, entries, 2);
  const std::string listFile = scratch.file("long.m3u");
  const std::size_t bytes = list.writeTo(listFile);
  std::printf("list: %zu entries, %zu bytes\n", entries, bytes);

  TScriptedJobRunner jobs;
  TBenchWindow window(jobs, scratch.file("trash"));
  TForm1& form = window.form;
  const auto countsAfter = [&](const char* item) {
    return stopwatch([&] {
      form.action(item)->trigger();
      settle(form);
      // The count of the batch, which the window would make at its next pause.
      form.statusCounts()->summary();
    });
  };
  const auto open = [&] {
    window.dialogs.then(std::vector<std::string>{listFile});
    const double seconds = countsAfter("Open1");
    if (form.statusCounts()->summary().rows != entries) {
      throw std::runtime_error("the status bar counts the wrong number of rows");
    }
    return seconds;
  };
  const auto selectAll = [&] {
    const double seconds = countsAfter("Selectall1");
    if (form.statusCounts()->summary().selected != entries) {
      throw std::runtime_error("the status bar counts the wrong number of selected rows");
    }
    countsAfter("Unselectall1");
    return seconds;
  };
  open();
  const TPairTimings timings = timeBeside(repeats, selectAll, open);
  std::printf(
      "select all with the counts %.3f s (best %.3f), open the list %.3f s (best %.3f): "
      "ratio %.3f (goal at most 0.1)\n",
      timings.subject.median, timings.subject.best, timings.floor.median, timings.floor.best,
      timings.ratio());
  countsAfter("Selectall1");
  const double unselect = countsAfter("Unselectall1");
  std::printf("unselect all with the counts %.3f s\n", unselect);
  window.checkAnswers();
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  return windowBenchMain("tunevine-gui-status-bench", argc, argv, run);
}
