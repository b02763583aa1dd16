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

// run() fills this by position, so the order of the fields matters.
struct TSizes {
  std::size_t treeFiles;
  std::size_t treeFolders;
  std::size_t refreshRows;
  int repeats;
};

constexpr std::string_view kUsage =
    "usage: tunevine-walk-bench [--quick]\n"
    "  --quick  small fixtures, a few seconds (a smoke test of the tool and the core)\n";

// Proves that each file came out exactly once, in whatever order. The counts are compared first;
// then each matched path is erased from the index, so a second row for the same file finds nothing
// and fails as "no such file", and with equal counts a skipped file can't go unnoticed either.
void checkWalkRows(const TAudioTree& tree, const TPlaylistRows& rows) {
  if (rows.Count() != tree.fileCount()) {
    throw TWrongResult("the walk gave " + std::to_string(rows.Count()) + " rows for " +
                       std::to_string(tree.fileCount()) + " files");
  }
  std::unordered_map<std::string, std::size_t> byPath;
  for (std::size_t i = 0; i < tree.fileCount(); ++i) byPath.emplace(tree.file(i).path, i);
  for (const TPlaylistRow& row : rows.All()) {
    const auto found = byPath.find(std::string(row.Location()));
    if (found == byPath.end()) throw TWrongResult("no such file: " + std::string(row.Location()));
    const TAudioFileSpec spec = tree.file(found->second);
    // Genre bytes past the table's last entry share that entry, so the index never exceeds
    // kUnknownGenre.
    const std::size_t genre = std::min<std::size_t>(spec.genreByte, kUnknownGenre);
    if (row.ImageIndex != rsUntouched || row.SubItem(1) != spec.artist ||
        row.SubItem(2) != spec.title || row.SubItem(3) != "TAG" || row.SubItem(4) != spec.album ||
        row.SubItem(5) != spec.year || row.SubItem(6) != spec.comment ||
        row.SubItem(7) != GenreNames[genre]) {
      throw TWrongResult("wrong row for " + spec.path);
    }
    byPath.erase(found);  // each file once
  }
}

TRatioReport benchWalk(const TAudioTree& tree, int repeats) {
  char before[4096];
  // When the current folder can't be read this stays empty, which equals no path getcwd gives
  // later, so the check in the subject run fails.
  const std::string hereBefore = ::getcwd(before, sizeof before) ? before : "";
  const TTimedRun subject = [&] {
    TPlaylistRows rows;
    // The stopwatch covers the walk alone. The rows start empty on each run and are checked after
    // the time is taken, so neither the check nor earlier runs weigh on the figure.
    const double seconds = stopwatch([&] { scanfolder(tree.root(), rows); });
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

// Builds the playlist in memory only; nothing is created under /nowhere, so the rows suit a
// refresh that doesn't look for the files. Row 5 gets the Caption "track 5.mp3", cut from its
// location after the last slash.
TPlaylistRows refreshFixture(std::size_t count) {
  std::vector<TPlaylistRow> rows;
  rows.reserve(count);
  for (std::size_t i = 0; i < count; ++i) {
    const std::string location = "/nowhere/music/track " + std::to_string(i) + ".mp3";
    TPlaylistRow row(location.substr(location.rfind('/') + 1),
                     {"215", "Artist", "Title", "", "", "", "", "", location},
                     kAllRowStatuses[(i * 7) % std::size(kAllRowStatuses)]);
    rows.push_back(std::move(row));
  }
  TPlaylistRows playlist;
  playlist.AppendMany(std::move(rows));
  return playlist;
}

// The rows' statuses in order, to compare the refresh with its floor.
std::vector<TRowStatus> statusesOf(const std::vector<TPlaylistRow>& rows) {
  std::vector<TRowStatus> statuses;
  statuses.reserve(rows.size());
  for (const TPlaylistRow& row : rows) statuses.push_back(row.ImageIndex);
  return statuses;
}

// One wizard, set up once outside the timing, serves all the subject runs. The floor run fills
// `expected`, so a subject run before it would compare its rows with an empty list.
TRatioReport benchRefresh(std::size_t count, int repeats) {
  TRefreshWizardState wizard;
  wizard.firstActivation();
  // The category is found by its text and the result is used without a test, so the text must
  // match one that firstActivation() provides. It must also stand for the same status that the
  // floor erases, rsMoved, or the two results differ.
  wizard.available[*findCategory(wizard.available, "Moved files")].Selected = true;
  wizard.moveToRemoval();
  wizard.checkFiles = false;  // no existence test: the deletion alone

  // Stays unchanged: both runs erase from their own copy, made before the stopwatch starts, so
  // every repeat has the full list to work on.
  const TPlaylistRows fixture = refreshFixture(count);
  std::vector<TRowStatus> expected;
  const TTimedRun floor = [&] {
    std::vector<TPlaylistRow> rows = fixture.All();
    const double seconds = stopwatch([&] {
      std::erase_if(rows, [](const TPlaylistRow& row) { return row.ImageIndex == rsMoved; });
    });
    expected = statusesOf(rows);
    return seconds;
  };
  const TTimedRun subject = [&] {
    TPlaylistRows rows = fixture;
    const double seconds = stopwatch([&] { wizard.refresh(rows); });
    // Comparing statuses alone would also pass if neither side removed anything, so an unchanged
    // count is an error too.
    if (statusesOf(rows.All()) != expected || rows.Count() == count) {
      throw TWrongResult("the refresh kept other rows than the plain erase");
    }
    return seconds;
  };
  return {"refresh " + std::to_string(count) + " rows, one category", "std::erase_if",
          timeBeside(repeats, subject, floor), 1.5};
}

int run(bool quick) {
  // Both sizes keep ten files to a folder: 1000 in 100, or 20000 in 2000.
  const TSizes sizes = quick ? TSizes{1000, 100, 20000, 2} : TSizes{20000, 2000, 1000000, 5};
  std::printf("tunevine-walk-bench: %s sizes, load %s\n", quick ? "quick" : "full",
              loadAverage().c_str());
  TScratchFolder scratch;
  const TAudioTree tree(scratch.file("music"), sizes.treeFiles, sizes.treeFolders, 1);
  tree.create();
  std::printf("fixture: %zu audio files in %zu folders\n", tree.fileCount(), tree.folderCount());

  // A wrong result is thrown straight through run(), so a failed walk also leaves the refresh
  // unmeasured.
  printRatio(benchWalk(tree, sizes.repeats));
  printRatio(benchRefresh(sizes.refreshRows, sizes.repeats));
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  return quickBenchMain("tunevine-walk-bench", kUsage, argc, argv, run);
}
