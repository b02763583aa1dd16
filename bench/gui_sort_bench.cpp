// tunevine-gui-sort-bench: times "Sort list..." of a long list in the real window (the sort,
// the one layout change with its persistent indexes, the selection model moving its ranges,
// the views laid out again and painted) beside the core's sortList of the same rows, which
// is the whole of the work outside the window. The goals: 1,000,000 rows in under a second,
// and with a selection in many pieces at most 1.3 times the core's sort. A wrong order or a
// lost mark fails the run; a slow one only shows.
#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <clocale>
#include <cstdio>
#include <exception>
#include <string>
#include <string_view>

#include "bench/bench_clock.h"
#include "bench/bench_fixtures.h"
#include "bench/bench_measures.h"
#include "bench/bench_report.h"
#include "bench/gui_bench_window.h"
#include "core/app/row_sort.h"
#include "platform/scripted/scripted_job_runner.h"

namespace {

using namespace tunevine;
using namespace tunevine::bench;

struct TScenario {
  const char* what;
  std::vector<TSortKey> keys;
  std::size_t selectEvery;  // every n-th row selected; 0 for none
  double goal;              // of the window's time over the core's; 0 for none
};

// How many runs of adjacent selected rows the rows' marks make.
std::size_t selectionPieces(const TPlaylistRows& rows) {
  std::size_t pieces = 0;
  bool before = false;
  for (const TPlaylistRow& row : rows.All()) {
    pieces += row.Selected && !before;
    before = row.Selected;
  }
  return pieces;
}

// The rows of the fixture with every n-th one selected and the middle one focused.
TPlaylistRows markedRows(const TPlaylistRows& fixture, std::size_t selectEvery) {
  TPlaylistRows rows = fixture;
  std::size_t i = 0;
  rows.EditAll(
      [&](TPlaylistRow& row) { row.Selected = selectEvery > 0 && i++ % selectEvery == 0; });
  rows.SetFocusedIndex(rows.Count() / 2);
  return rows;
}

// The marks and focus must have travelled with their rows: compares the window's rows (whose
// marks are the selection the views paint) and its current row with the core's sort.
void checkSameAsCore(TForm1& form, const TPlaylistRows& sorted) {
  const TPlaylistRows& shown = form.rows();
  if (shown.All() != sorted.All()) throw TWrongResult("the window's rows differ from the core's");
  if (shown.FocusedIndex() != sorted.FocusedIndex()) throw TWrongResult("the focus moved off");
  if (form.selectionModel()->currentIndex().row() != static_cast<int>(*shown.FocusedIndex())) {
    throw TWrongResult("the views' current row is not the focused row");
  }
}

TRatioReport benchWindowSort(TForm1& form, TFixedSortKeys& dialog, const TPlaylistRows& fixture,
                             const TScenario& scenario, int repeats) {
  dialog.keys = scenario.keys;
  const TPlaylistRows marked = markedRows(fixture, scenario.selectEvery);
  TPlaylistRows coreSorted = marked;
  TRunState coreState;
  sortList(coreSorted, coreState, scenario.keys);
  bool checked = false;
  const TTimedRun inWindow = [&] {
    form.rows().Clear();
    form.rows().AppendMany(marked.All());
    form.rows().SetFocusedIndex(marked.FocusedIndex());
    form.selectionModel()->setCurrentIndex(
        form.model()->index(static_cast<int>(*marked.FocusedIndex()), 0),
        QItemSelectionModel::NoUpdate);
    settle(form);
    const double seconds = stopwatch([&] {
      form.action("Sortlist1")->trigger();
      settle(form);
    });
    if (!checked) checkSameAsCore(form, coreSorted);
    checked = true;
    return seconds;
  };
  const TTimedRun core = [&] {
    TPlaylistRows rows = marked;
    TRunState state;
    return stopwatch([&] { sortList(rows, state, scenario.keys); });
  };
  const TPairTimings timings = timeBeside(repeats, inWindow, core);
  return {"window sort of " + std::to_string(fixture.Count()) + " rows by " + scenario.what +
              " (selection in " + std::to_string(selectionPieces(marked)) + " pieces)",
          "core sortList", timings, scenario.goal};
}

int run(bool quick) {
  std::setlocale(LC_ALL, "");
  const std::size_t count = quick ? 20000 : 1000000;
  const int repeats = quick ? 2 : 5;
  std::printf("tunevine-gui-sort-bench: %s sizes, load %s\n", quick ? "quick" : "full",
              loadAverage().c_str());
  const TPlaylistRows fixture = longListRows(count);

  TScratchFolder scratch;
  TScriptedJobRunner jobs;
  TBenchWindow window(jobs, scratch.file("trash"));

  const TScenario scenarios[] = {
      {"location, nothing selected", {{TSortColumn::location, false}}, 0, 0},
      // The selection in pieces is what the window's own work grows with.
      {"artist, title, every 7th selected",
       {{TSortColumn::artist, false}, {TSortColumn::title, false}},
       7,
       1.3},
      {"length descending, all selected", {{TSortColumn::length, true}}, 1, 0},
  };
  for (const TScenario& scenario : scenarios) {
    const TRatioReport report =
        benchWindowSort(window.form, window.sortKeys, fixture, scenario, repeats);
    printRatio(report);
    const double seconds = report.timings.subject.median;
    std::printf("%-44s %8.4f s  goal < 1 s for 1,000,000 rows  %s\n", "", seconds,
                quick         ? "(quick: not judged)"
                : seconds < 1 ? "met"
                              : "MISSED");
  }
  window.checkAnswers();
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  return windowBenchMain("tunevine-gui-sort-bench", argc, argv, run);
}
