// tunevine-tools-bench: times the list tools on generated fixtures, each beside a plain floor
// measured in the same run: sorting a long list (1,000,000 rows should take under a second)
// beside a std::sort of the same texts by their bytes. Wrong results fail the run; slow
// ones only show.
#include <algorithm>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <numeric>
#include <string>
#include <string_view>
#include <vector>

#include "bench/bench_clock.h"
#include "bench/bench_fixtures.h"
#include "bench/bench_measures.h"
#include "bench/bench_report.h"
#include "core/app/row_sort.h"
#include "core/app/text_collation.h"
#include "core/intake/genre_names.h"

namespace {

using namespace tunevine;
using namespace tunevine::bench;

struct TSizes {
  std::size_t sortRows;
  int repeats;
};

constexpr std::string_view kUsage =
    "usage: tunevine-tools-bench [--quick]\n"
    "  --quick  small fixtures, a few seconds (a smoke test of the tool and the core)\n";

// A long list as the folder add would give it, with list-file lengths: the rows of a tree
// that is never written to the disk.
TPlaylistRows sortFixture(std::size_t count) {
  const TAudioTree tree("/home/user/Music", count, std::max<std::size_t>(1, count / 20), 7);
  std::vector<TPlaylistRow> rows;
  rows.reserve(count);
  for (std::size_t i = 0; i < count; ++i) {
    const TAudioFileSpec spec = tree.file(i);
    const std::uint64_t h = mixSeed(11, i);
    const std::string length =
        h % 10 == 0 ? "" : (h % 37 == 0 ? "-1" : std::to_string(60 + h % 600));
    const std::string_view name = std::string_view(spec.path).substr(spec.path.rfind('/') + 1);
    const std::uint8_t genre = std::min<std::uint8_t>(spec.genreByte, kUnknownGenre);
    rows.emplace_back(name,
                      TPlaylistRow::TSubItems{length, spec.artist, spec.title, "TAG", spec.album,
                                              spec.year, spec.comment, GenreNames[genre],
                                              spec.path},
                      rsUntouched);
  }
  TPlaylistRows playlist;
  playlist.AppendMany(std::move(rows));
  return playlist;
}

std::string_view columnText(const TPlaylistRow& row, TSortColumn column) {
  return column == TSortColumn::fileName
             ? row.Caption()
             : row.SubItem(static_cast<int>(column) - static_cast<int>(TSortColumn::lenght));
}

// The order must hold pair by pair; checked with the plain comparison, text keys only.
void checkTextOrder(const TPlaylistRows& rows, const std::vector<TSortKey>& keys) {
  for (std::size_t i = 1; i < rows.Count(); ++i) {
    for (const TSortKey& key : keys) {
      const std::string_view a = columnText(rows.Row(i - 1), key.column);
      const std::string_view b = columnText(rows.Row(i), key.column);
      const int order = (a.empty() || b.empty()) ? (a.empty() - b.empty())
                                                  : compareIgnoringCase(a, b) * (key.descending ? -1 : 1);
      if (order < 0) break;
      if (order > 0) throw TWrongResult("rows " + std::to_string(i - 1) + " and " +
                                        std::to_string(i) + " are out of order");
    }
  }
}

void checkLengthsDescending(const TPlaylistRows& rows) {
  long before = 1L << 40;
  bool emptyMet = false;
  for (const TPlaylistRow& row : rows.All()) {
    const std::string_view length = row.SubItem(0);
    if (length.empty()) {
      emptyMet = true;
      continue;
    }
    const long value = std::strtol(std::string(length).c_str(), nullptr, 10);
    if (emptyMet || value > before) throw TWrongResult("lengths out of order");
    before = value;
  }
}

TRatioReport benchSort(const TPlaylistRows& fixture, const std::vector<TSortKey>& keys,
                       const std::string& what, int repeats) {
  bool checked = false;
  const TTimedRun subject = [&] {
    TPlaylistRows rows = fixture;
    TRunState state;
    TSortOutcome outcome;
    const double seconds = stopwatch([&] { outcome = sortList(rows, state, keys); });
    if (!outcome.moved || state.ListSaved) throw TWrongResult("the sort moved nothing");
    if (!checked) {
      if (keys.front().column == TSortColumn::lenght) {
        checkLengthsDescending(rows);
      } else {
        checkTextOrder(rows, keys);
      }
      checked = true;
    }
    return seconds;
  };
  const TTimedRun floor = [&] {
    const std::vector<TPlaylistRow>& rows = fixture.All();
    std::vector<std::size_t> order(rows.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    return stopwatch([&] {
      std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        for (const TSortKey& key : keys) {
          const int byBytes = columnText(rows[a], key.column).compare(columnText(rows[b], key.column));
          if (byBytes != 0) return key.descending ? byBytes > 0 : byBytes < 0;
        }
        return false;
      });
    });
  };
  return {"sort " + std::to_string(fixture.Count()) + " rows by " + what,
          "byte-order std::stable_sort", timeBeside(repeats, subject, floor), 0};
}

int run(bool quick) {
  std::setlocale(LC_ALL, "");
  const TSizes sizes = quick ? TSizes{20000, 2} : TSizes{1000000, 5};
  const char* locale = std::setlocale(LC_COLLATE, nullptr);
  std::printf("tunevine-tools-bench: %s sizes, locale %s (%s), load %s\n",
              quick ? "quick" : "full", locale ? locale : "?",
              collationIsCodePointOrder() ? "code point collation" : "locale collation",
              loadAverage().c_str());

  const TPlaylistRows rows = sortFixture(sizes.sortRows);
  const TRatioReport sorts[] = {
      benchSort(rows, {{TSortColumn::location, false}}, "location", sizes.repeats),
      benchSort(rows, {{TSortColumn::artist, false}, {TSortColumn::title, false}},
                "artist, title", sizes.repeats),
      benchSort(rows, {{TSortColumn::lenght, true}}, "length descending", sizes.repeats),
  };
  for (const TRatioReport& sort : sorts) {
    printRatio(sort);
    const double seconds = sort.timings.subject.median;
    std::printf("%-44s %8.4f s  goal < 1 s for 1,000,000 rows  %s\n", "", seconds,
                sizes.sortRows < 1000000 ? "(quick: not judged)" : seconds < 1 ? "met" : "MISSED");
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const bool quick = argc == 2 && std::string_view(argv[1]) == "--quick";
  const bool help = argc == 2 && std::string_view(argv[1]) == "--help";
  if (argc > 2 || (argc == 2 && !quick)) {
    std::fputs(kUsage.data(), help ? stdout : stderr);
    return help ? 0 : 2;
  }
  try {
    return run(quick);
  } catch (const TWrongResult& wrong) {
    std::fprintf(stderr, "tunevine-tools-bench: wrong result: %s\n", wrong.what());
    return 1;
  } catch (const std::exception& error) {
    std::fprintf(stderr, "tunevine-tools-bench: %s\n", error.what());
    return 1;
  }
}
