// The document's history on a long list: the undo and the redo of a sort beside that sort,
// what fifty sorts cost to keep, what a removal of a few rows keeps, and the budget.
#include <cstdio>
#include <string>
#include <vector>

#include "bench/bench_clock.h"
#include "bench/bench_fixtures.h"
#include "bench/bench_report.h"
#include "core/document/arrange.h"
#include "core/document/history.h"
#include "core/order/row_sort.h"

namespace tunevine::bench {
namespace {

constexpr const char* kUsage =
    "usage: tunevine-history-bench [--quick]\n"
    "  --quick  20,000 rows, a few seconds (a smoke test of the tool and the core)\n";

// Sorts that each put the rows in another order, so that every one is a step.
const std::vector<std::vector<TSortKey>>& keyCycle() {
  static const std::vector<std::vector<TSortKey>> cycle = {
      {{TSortColumn::location, false}},
      {{TSortColumn::location, true}},
      {{TSortColumn::artist, false}, {TSortColumn::title, false}},
      {{TSortColumn::title, true}},
      {{TSortColumn::length, false}},
  };
  return cycle;
}

void sortAsOneStep(TDocument& rows, THistory& history, TRunState& state,
                   const std::vector<TSortKey>& keys) {
  const THistory::TStep step = history.step("Sort list");
  sortList(rows, state, keys);
}

// The sort of the whole list, its undo and its redo, each timed on its own in the same round;
// the ratios are the medians of undo and redo over the median of the sort.
void benchUndoOfASort(const TDocument& fixture, int repeats) {
  std::vector<double> sorts;
  std::vector<double> undos;
  std::vector<double> redos;
  for (int round = 0; round <= repeats; ++round) {
    TDocument rows = fixture;
    THistory history(rows);
    TRunState state;
    const std::vector<TTrack> before = rows.tracks();
    const double sort = stopwatch([&] { sortAsOneStep(rows, history, state, keyCycle().front()); });
    const std::vector<TTrack> sorted = rows.tracks();
    const double undo = stopwatch([&] { history.undo(); });
    if (rows.tracks() != before) throw TWrongResult("the undo did not give the order back");
    const double redo = stopwatch([&] { history.redo(); });
    if (rows.tracks() != sorted) throw TWrongResult("the redo did not sort again");
    if (round == 0) continue;  // the warm-up round
    sorts.push_back(sort);
    undos.push_back(undo);
    redos.push_back(redo);
  }
  const TTimings sort = summarize(sorts);
  for (const auto& [what, seconds] : {std::pair{"undo", &undos}, std::pair{"redo", &redos}}) {
    TRatioReport report;
    report.what = std::string(what) + " of a sort of " + std::to_string(fixture.count()) +
                  " rows by location";
    report.floorName = "that sort";
    report.timings = {summarize(*seconds), sort};
    report.goal = 0.3;
    printRatio(report);
  }
}

std::string megabytes(std::size_t bytes) {
  char text[64];
  std::snprintf(text, sizeof text, "%.1f MB (%.1f MiB)", static_cast<double>(bytes) / 1e6,
                static_cast<double>(bytes) / (1024.0 * 1024.0));
  return text;
}

// Fifty sorts in a row: every step kept, and what they hold, counted by the history and as
// the heap's growth. Then the budget: more sorts than it holds keep the newest.
void benchFiftySorts(const TDocument& fixture, bool judged) {
  TDocument rows = fixture;
  THistory history(rows);
  TRunState state;
  const std::size_t heapBefore = heapInUse();
  constexpr int kSorts = 50;
  for (int i = 0; i < kSorts; ++i) {
    sortAsOneStep(rows, history, state,
                  keyCycle()[static_cast<std::size_t>(i) % keyCycle().size()]);
  }
  const std::size_t heapGrowth = heapInUse() - heapBefore;
  if (history.stepCount() != kSorts) throw TWrongResult("not every sort was kept");
  constexpr double kGoalBytes = 210e6;
  std::printf("%-44s %s kept by the history, %s of heap, %zu steps  goal <= 210 MB  %s\n",
              ("50 sorts of " + std::to_string(fixture.count()) + " rows").c_str(),
              megabytes(history.bytes()).c_str(), megabytes(heapGrowth).c_str(),
              history.stepCount(),
              !judged                                         ? "(quick: not judged)"
              : static_cast<double>(heapGrowth) <= kGoalBytes ? "met"
                                                              : "MISSED");
  for (int i = 0; i < 30; ++i) {
    sortAsOneStep(rows, history, state,
                  keyCycle()[static_cast<std::size_t>(i) % keyCycle().size()]);
  }
  std::printf("%-44s %zu steps kept of 80, %s, within the budget of %s: %s\n",
              "80 sorts under the 256 MiB budget", history.stepCount(),
              megabytes(history.bytes()).c_str(), megabytes(THistory::kDefaultByteBudget).c_str(),
              history.bytes() <= THistory::kDefaultByteBudget ? "yes" : "NO");
}

// A few rows taken out of the long list: what the step keeps grows with them, not with the
// list.
void benchRemovalStep(const TDocument& fixture) {
  for (std::size_t removed : {std::size_t{10}, std::size_t{1000}}) {
    TDocument rows = fixture;
    THistory history(rows);
    const std::size_t every = rows.count() / removed;
    rows.apply(marksEdit(rows, TMark::selected, [&](std::size_t i, const TTrack&) {
      return i % every == 0 ? TMarks(TMark::selected) : TMarks();
    }));
    {
      const THistory::TStep step = history.step("Remove from list");
      removeSelectedTracks(rows);
    }
    std::printf(
        "%-44s %zu bytes kept, %zu a row\n",
        ("removing " + std::to_string(removed) + " of " + std::to_string(fixture.count()) + " rows")
            .c_str(),
        history.bytes(), history.bytes() / removed);
  }
}

int run(bool quick) {
  const std::size_t count = quick ? 20000 : 1000000;
  const int repeats = quick ? 2 : 5;
  std::printf("tunevine-history-bench: %s sizes, load %s\n", quick ? "quick" : "full",
              loadAverage().c_str());
  const TDocument rows = longListRows(count);
  benchUndoOfASort(rows, repeats);
  benchFiftySorts(rows, !quick);
  benchRemovalStep(rows);
  return 0;
}

}  // namespace
}  // namespace tunevine::bench

int main(int argc, char** argv) {
  return tunevine::bench::quickBenchMain("tunevine-history-bench", tunevine::bench::kUsage, argc,
                                         argv, tunevine::bench::run);
}
