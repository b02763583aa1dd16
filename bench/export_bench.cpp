// tunevine-export-bench: times "Export with files..." (the list's files copied flat into a
// folder, then the list) beside cp of the same files followed by sync, and a second export
// of the unchanged list beside the first. Wrong results fail the run; slow ones only show.
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "bench/bench_clock.h"
#include "bench/bench_fixtures.h"
#include "bench/bench_measures.h"
#include "bench/bench_process.h"
#include "bench/bench_report.h"
#include "core/fileops/list_export.h"
#include "support/track_edits.h"

namespace {

using namespace tunevine;
using namespace tunevine::bench;

// main hands this to fputs through data(), so it must stay a string literal, whose closing null
// ends the output.
constexpr std::string_view kUsage =
    "usage: tunevine-export-bench [--quick] [--keep]\n"
    "  --quick  50 small files, a few seconds (a smoke test of the tool and the export)\n"
    "  --keep   leave the generated files on disk and print where they are\n";

// Upper bounds for the subject's time over its floor's. With cp and sync at 10 s, 1.1 allows the
// export 11 s.
constexpr double kCopyGoal = 1.1;
// Here the floor is a first export: if that takes 10 s, the second may take 0.2 s.
constexpr double kAgainGoal = 0.02;

// Returns one row per file written, its location being the full path. The index in the names keeps
// them distinct, which a flat copy into one folder needs.
TDocument makeFiles(const std::string& folder, std::size_t count, std::size_t bytes) {
  std::filesystem::create_directories(folder);
  std::string content(bytes, '\0');
  TDocument rows;
  for (std::size_t i = 0; i < count; ++i) {
    // Seeding each eight-byte word with the file's index and the offset gives the files different
    // contents. The one buffer is reused, as every pass overwrites all of it; min() shortens the
    // last word when bytes is no multiple of 8.
    for (std::size_t at = 0; at < bytes; at += 8) {
      const std::uint64_t word = mixSeed(i, at);
      std::memcpy(content.data() + at, &word, std::min<std::size_t>(8, bytes - at));
    }
    const std::string file = folder + "/track " + std::to_string(i) + ".mp3";
    writeWholeFile(file, content);
    TFieldTexts items{};
    items[TField::location] = file;
    // The + 1 skips the slash after the folder, leaving "track 7.mp3" as the name.
    rows.append(TTrack(testing::named(file.substr(folder.size() + 1), items), rsUntouched));
  }
  return rows;
}

// Planning is part of what callers time, as it runs in here together with the export. An
// incomplete export throws, so its time is never reported.
TExportReport exportTo(const TDocument& rows, const std::string& list, const std::string& folder) {
  TExportOptions options;
  options.listFileName = list;
  options.folder = folder;
  options.target = TNameTarget::posix;
  const TExportPlan plan = planExport(rows, options);
  TSilentProgress quiet;
  TExportReport report = runExport(rows, options, plan, quiet);
  if (!report.listWritten || !report.leftOut.empty() || !report.transfer.allDone()) {
    throw TWrongResult("the export left something out");
  }
  return report;
}

// Looks for each copy directly under folder by the row's file name and compares sizes only, not
// contents.
void checkCopies(const TDocument& rows, const std::string& folder, std::size_t bytes) {
  for (const TTrack& row : rows.tracks()) {
    struct stat info;
    const std::string copy = folder + "/" + std::string(row.fileName());
    if (::stat(copy.c_str(), &info) != 0 || static_cast<std::size_t>(info.st_size) != bytes) {
      throw TWrongResult("missing or short: " + copy);
    }
  }
}

int run(bool quick, bool keep) {
  std::printf("tunevine-export-bench: %s sizes, %u cores, load %s\n", quick ? "quick" : "full",
              std::thread::hardware_concurrency(), loadAverage().c_str());
  TScratchFolder scratch;
  if (keep) {
    scratch.keep();
    std::printf("files kept in %s\n", scratch.path().c_str());
  }
  const int repeats = quick ? 1 : 3;
  const std::size_t count = quick ? 50 : 1000;
  // The shifts bind tighter than the conditional: 65,536 bytes a file with --quick, otherwise
  // 1,048,576.
  const std::size_t bytes = quick ? 64 << 10 : 1 << 20;
  const std::string source = scratch.file("music");
  const TDocument rows = makeFiles(source, count, bytes);
  const std::string list = scratch.file("mix.m3u");
  const std::string name =
      std::to_string(count) + " x " + (quick ? std::to_string(bytes >> 10) + " KB" : "1 MB");
  const std::string target = scratch.file("stick");

  // The target is removed after each round because the export can skip files that are already
  // there, as the second-export case below shows. Checking and removing stay outside the
  // stopwatch.
  const TTimedRun exportOnce = [&] {
    std::filesystem::create_directories(target);
    ::sync();
    // The sync just before the clock starts writes out data left by earlier work, which would
    // otherwise slow the timed part.
    const double seconds = stopwatch([&] { exportTo(rows, list, target); });
    checkCopies(rows, target, bytes);
    std::filesystem::remove_all(target);
    return seconds;
  };
  const TTimedRun copyAndSync = [&] {
    std::filesystem::create_directories(target);
    ::sync();
    std::vector<std::string> words = {"cp", "-p", "-t", target};
    for (const TTrack& row : rows.tracks()) words.emplace_back(row.location());
    // cp may return while its data is still only in memory, so the time of the sync is added to
    // its own.
    const double seconds = runProcess(words).wall + stopwatch([] { ::sync(); });
    checkCopies(rows, target, bytes);
    std::filesystem::remove_all(target);
    return seconds;
  };
  printRatio(
      {"export " + name, "cp -p + sync", timeBeside(repeats, exportOnce, copyAndSync), kCopyGoal});

  // The second export of an unchanged list, beside a first one.
  const std::string again = scratch.file("again");
  std::filesystem::create_directories(again);
  // Untimed: it fills the folder so that even the first timed round finds every file in place.
  exportTo(rows, list, again);
  const TTimedRun exportAgain = [&] {
    double seconds = 0;
    seconds = stopwatch([&] {
      // A single copied file fails the run, since the time would then no longer be that of an
      // unchanged list.
      if (exportTo(rows, list, again).copied != 0) throw TWrongResult("copied again");
    });
    return seconds;
  };
  // exportOnce works in its own target folder, so the rounds of the floor leave the filled one
  // alone.
  printRatio({"export again " + name, "first export", timeBeside(repeats, exportAgain, exportOnce),
              kAgainGoal});
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  bool quick = false;
  bool keep = false;
  for (int i = 1; i < argc; ++i) {
    const std::string_view word = argv[i];
    if (word == "--quick") {
      quick = true;
    } else if (word == "--keep") {
      keep = true;
    } else {
      // Asking for help succeeds with status 0 on stdout; an unknown word gives the same text on
      // stderr and status 2.
      const bool help = word == "--help";
      std::fputs(kUsage.data(), help ? stdout : stderr);
      return help ? 0 : 2;
    }
  }
  return runReportingFailures("tunevine-export-bench", [&] { return run(quick, keep); });
}
