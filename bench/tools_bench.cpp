// tunevine-tools-bench: times the list tools on generated fixtures, each beside a plain floor
// measured in the same run: sorting a long list (1,000,000 rows should take under a second)
// beside a std::stable_sort of the same texts by their bytes (and, in a locale with a collation
// of its own, beside strxfrm keys sorted with qsort), and the list fix's index of a
// tree with the matching of missing rows in it beside plain walks of the same tree. Wrong
// results fail the run; slow ones only show.
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <numeric>
#include <string>
#include <string_view>
#include <vector>

#include "bench/bench_clock.h"
#include "bench/bench_fixtures.h"
#include "bench/bench_floors.h"
#include "bench/bench_measures.h"
#include "bench/bench_report.h"
#include "core/intake/file_index.h"
#include "core/intake/relink_match.h"
#include "core/order/row_sort.h"
#include "core/order/text_collation.h"

namespace {

using namespace tunevine;
using namespace tunevine::bench;

// Filled by position in run, so the order of the fields matters: the quick TSizes{20000, 2000,
// 200, 500, 2} is 20000 rows to sort, 2000 files in 200 folders, 500 missing rows and 2 repeats.
struct TSizes {
  std::size_t sortRows;
  std::size_t treeFiles;
  std::size_t treeFolders;
  std::size_t missingRows;
  int repeats;
};

constexpr std::string_view kUsage =
    "usage: tunevine-tools-bench [--quick]\n"
    "  --quick  small fixtures, a few seconds (a smoke test of the tool and the core)\n";

std::string_view columnText(const TTrack& row, TSortColumn column) {
  return row.field(fieldOfColumn(column));
}

// The order must hold pair by pair; checked with the plain comparison, text keys only.
void checkTextOrder(const TDocument& rows, const std::vector<TSortKey>& keys) {
  for (std::size_t i = 1; i < rows.count(); ++i) {
    for (const TSortKey& key : keys) {
      const std::string_view a = columnText(rows.track(i - 1), key.column);
      const std::string_view b = columnText(rows.track(i), key.column);
      const int order = (a.empty() || b.empty())
                            ? (a.empty() - b.empty())
                            : compareIgnoringCase(a, b) * (key.descending ? -1 : 1);
      if (order < 0) break;
      if (order > 0)
        throw TWrongResult("rows " + std::to_string(i - 1) + " and " + std::to_string(i) +
                           " are out of order");
    }
  }
}

void checkLengthsDescending(const TDocument& rows) {
  long before = 1L << 40;
  bool emptyMet = false;
  for (const TTrack& row : rows.tracks()) {
    const std::string_view length = row.field(TField::length);
    if (length.empty()) {
      emptyMet = true;
      continue;
    }
    const long value = std::strtol(std::string(length).c_str(), nullptr, 10);
    if (emptyMet || value > before) throw TWrongResult("lengths out of order");
    before = value;
  }
}

TRatioReport benchSort(const TDocument& fixture, const std::vector<TSortKey>& keys,
                       const std::string& what, int repeats) {
  bool checked = false;
  const TTimedRun subject = [&] {
    TDocument rows = fixture;
    TRunState state;
    TSortOutcome outcome;
    const double seconds = stopwatch([&] { outcome = sortList(rows, state, keys); });
    if (!outcome.moved || state.ListSaved) throw TWrongResult("the sort moved nothing");
    if (!checked) {
      if (keys.front().column == TSortColumn::length) {
        checkLengthsDescending(rows);
      } else {
        checkTextOrder(rows, keys);
      }
      checked = true;
    }
    return seconds;
  };
  const TTimedRun floor = [&] {
    const std::vector<TTrack>& rows = fixture.tracks();
    std::vector<std::size_t> order(rows.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    return stopwatch([&] {
      std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        for (const TSortKey& key : keys) {
          const int byBytes =
              columnText(rows[a], key.column).compare(columnText(rows[b], key.column));
          if (byBytes != 0) return key.descending ? byBytes > 0 : byBytes < 0;
        }
        return false;
      });
    });
  };
  return {"sort " + std::to_string(fixture.count()) + " rows by " + what,
          "byte-order std::stable_sort", timeBeside(repeats, subject, floor), 0};
}

// The plain way to sort texts in the locale's order: each text's key built once with
// strxfrm, the keys sorted with qsort. No case folding and no stable order: a floor.
double strxfrmQsortSeconds(const TDocument& fixture, TSortColumn column) {
  std::vector<std::string> texts;
  texts.reserve(fixture.count());
  for (const TTrack& row : fixture.tracks()) texts.emplace_back(columnText(row, column));
  std::vector<std::string> keys(texts.size());
  std::vector<const char*> sorted(texts.size());
  const double seconds = stopwatch([&] {
    for (std::size_t i = 0; i < texts.size(); ++i) {
      const std::size_t length = std::strxfrm(nullptr, texts[i].c_str(), 0);
      keys[i].resize(length);
      std::strxfrm(keys[i].data(), texts[i].c_str(), length + 1);
      sorted[i] = keys[i].c_str();
    }
    std::qsort(sorted.data(), sorted.size(), sizeof(const char*), [](const void* a, const void* b) {
      return std::strcmp(*static_cast<const char* const*>(a), *static_cast<const char* const*>(b));
    });
  });
  if (!sorted.empty() && std::strcmp(sorted.front(), sorted.back()) > 0) {
    throw TWrongResult("qsort left the keys out of order");
  }
  return seconds;
}

// The sort by one text column beside the locale's own floor, in a locale whose collation is
// not the code point order (where the byte-order floor says little of the work).
TRatioReport benchLocaleSort(const TDocument& fixture, TSortColumn column, int repeats) {
  const std::vector<TSortKey> keys{{column, false}};
  const TTimedRun subject = [&] {
    TDocument rows = fixture;
    TRunState state;
    return stopwatch([&] { sortList(rows, state, keys); });
  };
  const TTimedRun floor = [&] { return strxfrmQsortSeconds(fixture, column); };
  return {"sort " + std::to_string(fixture.count()) + " rows by " +
              std::string(sortColumnInfo(column).name) + " in the locale",
          "strxfrm+qsort", timeBeside(repeats, subject, floor), 1.2};
}

// Rows of a list whose music folder moved: most name a file of the tree under another root,
// some with the extension's case changed, and every tenth names a file that is nowhere.
// expected[i] is the path the row should be relinked to, empty for none.
TDocument missingRowsFixture(const TAudioTree& tree, std::size_t count,
                             std::vector<std::string>& expected) {
  std::vector<TTrack> rows;
  rows.reserve(count);
  for (std::size_t i = 0; i < count; ++i) {
    const TAudioFileSpec spec = tree.file((i * 7919) % tree.fileCount());
    std::string old = "/mnt/old disk/Music" + spec.path.substr(tree.root().size());
    if (i % 10 == 9) {
      old = old.substr(0, old.rfind('/') + 1) + "Missing " + std::to_string(i) + ".mp3";
      expected.emplace_back();
    } else {
      if (i % 7 == 3) {
        for (std::size_t c = old.rfind('.'); c < old.size(); ++c)
          old[c] = static_cast<char>(std::toupper(old[c]));
      }
      expected.push_back(spec.path);
    }
    rows.emplace_back(TFieldTexts{{std::string_view(old).substr(old.rfind('/') + 1), "215",
                                   spec.artist, spec.title, "", "", "", "", "", old}},
                      rsDeleted);
  }
  TDocument playlist;
  playlist.appendMany(std::move(rows));
  return playlist;
}

// Compares by position, so the matches must come in the order of the fixture's rows. Only the
// first candidate counts; a row with none passes only where the expected path is empty.
void checkMatches(const std::vector<TRelinkMatch>& matches,
                  const std::vector<std::string>& expected) {
  if (matches.size() != expected.size()) throw TWrongResult("not every missing row was matched");
  for (std::size_t i = 0; i < matches.size(); ++i) {
    const std::string best =
        matches[i].candidates.empty() ? "" : matches[i].candidates.front().location;
    if (best != expected[i]) {
      throw TWrongResult("row " + std::to_string(i) + " went to \"" + best + "\", not \"" +
                         expected[i] + "\"");
    }
  }
}

// Two reports for one subject: beside a walk that only lists names (what the index must do
// at least) and beside the folder walk bench's floor, which also reads each audio file's tag.
std::vector<TRatioReport> benchFix(const TAudioTree& tree, std::size_t missingCount, int repeats) {
  std::vector<std::string> expected;
  const TDocument rows = missingRowsFixture(tree, missingCount, expected);
  bool checked = false;
  const TTimedRun subject = [&] {
    std::vector<TRelinkMatch> matches;
    const double seconds = stopwatch([&] {
      const std::vector<std::string> folders = {tree.root()};
      const TFileIndex index = indexFolders(folders);
      matches = matchMissingRows(rows, findMissingRows(rows), index, TRulesMode::historic);
    });
    if (!checked) checkMatches(matches, expected);
    checked = true;
    return seconds;
  };
  const auto openRoot = [&] {
    return ::open(tree.root().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  };
  const TTimedRun namesFloor = [&] {
    std::size_t files = 0;
    const double seconds = stopwatch([&] { files = plainNameWalk(openRoot()); });
    if (files != tree.fileCount()) throw TWrongResult("the plain walk missed files");
    return seconds;
  };
  const TTimedRun tagsFloor = [&] {
    unsigned checksum = 0;
    std::size_t files = 0;
    const double seconds = stopwatch([&] { files = plainTagWalk(openRoot(), checksum); });
    if (files != tree.fileCount()) throw TWrongResult("the plain walk missed files");
    return seconds;
  };
  const std::string what = "index " + std::to_string(tree.fileCount()) + " files + match " +
                           std::to_string(missingCount);
  return {{what, "readdir walk", timeBeside(repeats, subject, namesFloor), 1.5},
          {what, "readdir+open/fstat/pread/close", timeBeside(repeats, subject, tagsFloor), 1.5}};
}

int run(bool quick) {
  std::setlocale(LC_ALL, "");
  const TSizes sizes =
      quick ? TSizes{20000, 2000, 200, 500, 2} : TSizes{1000000, 100000, 5000, 10000, 5};
  const char* locale = std::setlocale(LC_COLLATE, nullptr);
  std::printf("tunevine-tools-bench: %s sizes, locale %s (%s), load %s\n", quick ? "quick" : "full",
              locale ? locale : "?",
              collationIsCodePointOrder() ? "code point collation" : "locale collation",
              loadAverage().c_str());

  const TDocument rows = longListRows(sizes.sortRows);
  const TRatioReport sorts[] = {
      benchSort(rows, {{TSortColumn::location, false}}, "location", sizes.repeats),
      benchSort(rows, {{TSortColumn::artist, false}, {TSortColumn::title, false}}, "artist, title",
                sizes.repeats),
      benchSort(rows, {{TSortColumn::length, true}}, "length descending", sizes.repeats),
  };
  for (const TRatioReport& sort : sorts) {
    printRatio(sort);
    const double seconds = sort.timings.subject.median;
    std::printf("%-44s %8.4f s  goal < 1 s for 1,000,000 rows  %s\n", "", seconds,
                sizes.sortRows < 1000000 ? "(quick: not judged)"
                : seconds < 1            ? "met"
                                         : "MISSED");
  }

  if (!collationIsCodePointOrder()) {
    printRatio(benchLocaleSort(rows, TSortColumn::location, sizes.repeats));
  }

  TScratchFolder scratch;
  const TAudioTree tree(scratch.file("music"), sizes.treeFiles, sizes.treeFolders, 3);
  tree.create();
  std::printf("fixture: %zu audio files in %zu folders\n", tree.fileCount(), tree.folderCount());
  for (const TRatioReport& fix : benchFix(tree, sizes.missingRows, sizes.repeats)) printRatio(fix);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  return quickBenchMain("tunevine-tools-bench", kUsage, argc, argv, run);
}
