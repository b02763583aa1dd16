// tunevine-walk-bench: times the folder walk ("Add recursive...") over a generated tree
// beside a plain readdir walk that opens, preads 128 bytes from and closes each audio file,
// and the refresh over a long list beside a plain one-pass erase of the same rows (the
// refresh's file test is timed by tunevine-bench, on its lists over a real tree). Wrong
// results fail the run; slow ones only show.
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "bench/bench_clock.h"
#include "bench/bench_fixtures.h"
#include "bench/bench_floors.h"
#include "bench/bench_measures.h"
#include "bench/bench_report.h"
#include "core/intake/folder_walk.h"
#include "core/intake/genre_names.h"
#include "core/wizard/refresh_wizard_state.h"

namespace {

using namespace tunevine;
using namespace tunevine::bench;

// Filled by position in run(), so a field added or moved here must be matched in both brace lists
// there. The first three share a type, so swapping two of them would still compile.
struct TSizes {
  std::size_t treeFiles;
  std::size_t treeFolders;
  std::size_t refreshRows;
  int repeats;
};

constexpr std::string_view kUsage =
    "usage: tunevine-walk-bench [--quick]\n"
    "  --quick  small fixtures, a few seconds (a smoke test of the tool and the core)\n";

// Maps each path of the tree to its file number, then strikes an entry out as its row is met. With
// the counts already equal, no row can repeat without failing: for files a, b, c and rows a, a, b
// the count passes, but the second a is no longer in the map and throws.
void checkWalkRows(const TAudioTree& tree, const TDocument& rows) {
  if (rows.count() != tree.fileCount()) {
    throw TWrongResult("the walk gave " + std::to_string(rows.count()) + " rows for " +
                       std::to_string(tree.fileCount()) + " files");
  }
  std::unordered_map<std::string, std::size_t> byPath;
  for (std::size_t i = 0; i < tree.fileCount(); ++i) byPath.emplace(tree.file(i).path, i);
  for (const TTrack& row : rows.tracks()) {
    const auto found = byPath.find(std::string(row.location()));
    if (found == byPath.end()) throw TWrongResult("no such file: " + std::string(row.location()));
    const TAudioFileSpec spec = tree.file(found->second);
    // Genre bytes above kUnknownGenre are all expected under the name at kUnknownGenre, which also
    // keeps the index into GenreNames from going past that entry.
    const std::size_t genre = std::min<std::size_t>(spec.genreByte, kUnknownGenre);
    if (row.status() != rsUntouched || row.field(TField::artist) != spec.artist ||
        row.field(TField::title) != spec.title || row.field(TField::id) != "TAG" ||
        row.field(TField::album) != spec.album || row.field(TField::year) != spec.year ||
        row.field(TField::comment) != spec.comment ||
        row.field(TField::genre) != GenreNames[genre]) {
      throw TWrongResult("wrong row for " + spec.path);
    }
    byPath.erase(found);  // each file once
  }
}

TRatioReport benchWalk(const TAudioTree& tree, int repeats) {
  char before[4096];
  // A failed getcwd leaves an empty text, which no later result equals, so the check after the
  // walk then fails the run.
  const std::string hereBefore = ::getcwd(before, sizeof before) ? before : "";
  const TTimedRun subject = [&] {
    // Each run fills a new list, since rows left from an earlier run would upset the count. The
    // checks come after the clock has stopped.
    TDocument rows;
    const double seconds = stopwatch([&] { scanfolder(tree.root(), rows, TRulesMode::historic); });
    checkWalkRows(tree, rows);
    char here[4096];
    if (!::getcwd(here, sizeof here) || hereBefore != here) {
      throw TWrongResult("the walk moved the current folder");
    }
    return seconds;
  };
  const TTimedRun floor = [&] {
    unsigned checksum = 0;
    std::size_t files = 0;
    const double seconds = stopwatch([&] {
      // Opened inside the timed part, because scanfolder too starts from the root's path and has
      // to open it on its own time.
      const int fd = ::open(tree.root().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
      files = plainTagWalk(fd, checksum);
    });
    if (files != tree.fileCount()) throw TWrongResult("the plain walk missed files");
    return seconds;
  };
  return {"scanfolder " + std::to_string(tree.fileCount()) + " files, " +
              std::to_string(tree.folderCount()) + " folders",
          "readdir+open/fstat/pread/close", timeBeside(repeats, subject, floor), 1.5};
}

TDocument refreshFixture(std::size_t count) {
  std::vector<TTrack> rows;
  rows.reserve(count);
  for (std::size_t i = 0; i < count; ++i) {
    const std::string location = "/nowhere/music/track " + std::to_string(i) + ".mp3";
    // The name field is the text after the last slash, so row 5 gets "track 5.mp3". Stepping
    // through the statuses by 7 mixes them along the list, so the rows to delete are spread out
    // and not in one block.
    TTrack row(TFieldTexts{{location.substr(location.rfind('/') + 1), "215", "Artist", "Title", "",
                            "", "", "", "", location}},
               kAllRowStatuses[(i * 7) % std::size(kAllRowStatuses)]);
    rows.push_back(std::move(row));
  }
  TDocument playlist;
  playlist.appendMany(std::move(rows));
  return playlist;
}

// The rows' statuses in order, to compare the refresh with its floor.
std::vector<TRowStatus> statusesOf(const std::vector<TTrack>& rows) {
  std::vector<TRowStatus> statuses;
  statuses.reserve(rows.size());
  for (const TTrack& row : rows) statuses.push_back(row.status());
  return statuses;
}

// The floor's erase supplies the statuses that the subject is checked against, so a floor run has
// to come before the first subject run: until then expected is empty and the comparison would
// throw. One wizard, set up once outside the clock, serves all the runs.
TRatioReport benchRefresh(std::size_t count, int repeats) {
  TRefreshWizardState wizard;
  wizard.firstActivation();
  // The result of findCategory is used without a test, so a category of this name must already be
  // in available.
  wizard.available[*findCategory(wizard.available, "Moved files")].Selected = true;
  wizard.moveToRemoval();
  wizard.checkFiles = false;  // no existence test: the deletion alone

  const TDocument fixture = refreshFixture(count);
  std::vector<TRowStatus> expected;
  const TTimedRun floor = [&] {
    std::vector<TTrack> rows = fixture.tracks();
    // This status must be the one that the category selected above removes; changing either alone
    // makes the comparison in the subject fail.
    const double seconds = stopwatch(
        [&] { std::erase_if(rows, [](const TTrack& row) { return row.status() == rsMoved; }); });
    expected = statusesOf(rows);
    return seconds;
  };
  const TTimedRun subject = [&] {
    // The refresh deletes from this copy, made before the clock starts, so the fixture stays whole
    // for the next run.
    TDocument rows = fixture;
    const double seconds = stopwatch([&] { wizard.refresh(rows); });
    // The count test catches the case where both sides delete nothing: with 20000 rows in and
    // 20000 out the statuses would agree, yet no deletion would have been timed.
    if (statusesOf(rows.tracks()) != expected || rows.count() == count) {
      throw TWrongResult("the refresh kept other rows than the plain erase");
    }
    return seconds;
  };
  return {"refresh " + std::to_string(count) + " rows, one category", "std::erase_if",
          timeBeside(repeats, subject, floor), 1.5};
}

int run(bool quick) {
  // Both sizes ask for ten files a folder on average (1000 in 100, 20000 in 2000), so a quick run
  // walks a tree of similar shape.
  const TSizes sizes = quick ? TSizes{1000, 100, 20000, 2} : TSizes{20000, 2000, 1000000, 5};
  std::printf("tunevine-walk-bench: %s sizes, load %s\n", quick ? "quick" : "full",
              loadAverage().c_str());
  TScratchFolder scratch;
  const TAudioTree tree(scratch.file("music"), sizes.treeFiles, sizes.treeFolders, 1);
  tree.create();
  std::printf("fixture: %zu audio files in %zu folders\n", tree.fileCount(), tree.folderCount());

  printRatio(benchWalk(tree, sizes.repeats));
  printRatio(benchRefresh(sizes.refreshRows, sizes.repeats));
  // Reached even when a ratio misses its goal; a wrong result leaves earlier, as an exception.
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  return quickBenchMain("tunevine-walk-bench", kUsage, argc, argv, run);
}
