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
#include "core/order/row_sort.h"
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
std::size_t selectionPieces(const TDocument& rows) {
  std::size_t pieces = 0;
  bool before = false;
  for (const TTrack& row : rows.tracks()) {
    pieces += row.selected() && !before;
    before = row.selected();
  }
  return pieces;
}

// The rows of the fixture with every n-th one selected and the middle one focused.
TDocument markedRows(const TDocument& fixture, std::size_t selectEvery) {
  TDocument rows = fixture;
  rows.apply(marksEdit(rows, TMark::selected, [&](std::size_t i, const TTrack&) {
    return selectEvery > 0 && i % selectEvery == 0 ? TMarks(TMark::selected) : TMarks();
  }));
  rows.setFocusedIndex(rows.count() / 2);
  return rows;
}

// The marks and focus must have travelled with their rows: compares the window's rows (whose
// marks are the selection the views paint) and its current row with the core's sort.
void checkSameAsCore(TForm1& form, const TDocument& sorted) {
  const TDocument& shown = form.rows();
  if (shown.tracks() != sorted.tracks())
    throw TWrongResult("the window's rows differ from the core's");
  if (shown.focusedIndex() != sorted.focusedIndex()) throw TWrongResult("the focus moved off");
  if (form.selectionModel()->currentIndex().row() != static_cast<int>(*shown.focusedIndex())) {
    throw TWrongResult("the views' current row is not the focused row");
  }
}

TRatioReport benchWindowSort(TForm1& form, TFixedSortKeys& dialog, const TDocument& fixture,
                             const TScenario& scenario, int repeats) {
  dialog.keys = scenario.keys;
  const TDocument marked = markedRows(fixture, scenario.selectEvery);
  TDocument coreSorted = marked;
  TRunState coreState;
  sortList(coreSorted, coreState, scenario.keys);
  bool checked = false;
  const TTimedRun inWindow = [&] {
    form.rows().clear();
    form.rows().appendMany(marked.tracks());
    form.rows().setFocusedIndex(marked.focusedIndex());
    form.selectionModel()->setCurrentIndex(
        form.model()->index(static_cast<int>(*marked.focusedIndex()), 0),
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
    TDocument rows = marked;
    TRunState state;
    return stopwatch([&] { sortList(rows, state, scenario.keys); });
  };
  const TPairTimings timings = timeBeside(repeats, inWindow, core);
  return {"window sort of " + std::to_string(fixture.count()) + " rows by " + scenario.what +
              " (selection in " + std::to_string(selectionPieces(marked)) + " pieces)",
          "core sortList", timings, scenario.goal};
}

int run(bool quick) {
  std::setlocale(LC_ALL, "");
  const std::size_t count = quick ? 20000 : 1000000;
  const int repeats = quick ? 2 : 5;
  std::printf("tunevine-gui-sort-bench: %s sizes, load %s\n", quick ? "quick" : "full",
              loadAverage().c_str());
  const TDocument fixture = longListRows(count);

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
