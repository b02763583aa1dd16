// tunevine-transfer-bench: times the transfer engine copying and moving a tree of files
// within one file system, each beside cp -r or mv of the same files in the same run. The
// engine's copy flushes every file to disk before it takes its name, which cp does not;
// the second copy floor adds a sync to cp to show what that costs. Wrong results fail the
// run; slow ones only show.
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
#include "core/fileops/transfer_engine.h"

namespace {

using namespace tunevine;
using namespace tunevine::bench;

constexpr std::string_view kUsage =
    "usage: tunevine-transfer-bench [--quick] [--keep]\n"
    "  --quick  small files, a few seconds (a smoke test of the tool and the engine)\n"
    "  --keep   leave the generated files on disk and print where they are\n";

// The engine may take up to 1.2 times as long as the floor: 6 s where cp or mv needs 5 s.
constexpr double kGoal = 1.2;

// One set of files of one size in a folder of its own.
struct TFileSet {
  std::string name;  // "1000 x 1 MB"
  std::string folder;
  std::vector<std::string> files;
  std::size_t fileBytes = 0;
};

// Writes the files at once and returns their paths in order; benchMove relies on that order to put
// each file back.
TFileSet makeFileSet(const TScratchFolder& scratch, const std::string& folderName,
                     std::size_t count, std::size_t bytes, std::uint64_t seed) {
  TFileSet set;
  set.folder = scratch.file(folderName);
  set.fileBytes = bytes;
  // Whole megabytes are named in MB and the rest in KB, rounded down: 1 << 20 gives "1 MB", 64 <<
  // 10 gives "64 KB". The name also becomes part of the target folders' names.
  const bool megabytes = bytes % (1 << 20) == 0;
  set.name =
      std::to_string(count) + " x " +
      (megabytes ? std::to_string(bytes >> 20) + " MB" : std::to_string(bytes >> 10) + " KB");
  std::filesystem::create_directories(set.folder);
  std::string content(bytes, '\0');
  for (std::size_t i = 0; i < count; ++i) {
    // Every file different, so that no layer can share or skip anything.
    for (std::size_t at = 0; at < bytes; at += 8) {
      const std::uint64_t word = mixSeed(seed + i, at);
      // The last word is cut to what is left, so a size that is no multiple of 8 cannot write past
      // the buffer: of 20 bytes, the word at 16 fills only 4.
      std::memcpy(content.data() + at, &word, std::min<std::size_t>(8, bytes - at));
    }
    set.files.push_back(set.folder + "/track " + std::to_string(i) + ".mp3");
    writeWholeFile(set.files.back(), content);
  }
  return set;
}

// Every file is in the folder with its size (and, in a quick run, its bytes).
void checkCopies(const TFileSet& set, const std::string& folder, bool compareBytes) {
  // Looks only for the files of the set, by name; other files in the folder go unnoticed.
  for (const std::string& file : set.files) {
    const std::string copy = folder + "/" + file.substr(file.rfind('/') + 1);
    struct stat info;
    if (::stat(copy.c_str(), &info) != 0 ||
        static_cast<std::size_t>(info.st_size) != set.fileBytes) {
      throw TWrongResult("missing or short: " + copy);
    }
    // Reads the source as well, so it can be asked for only after a copy; after a move the source
    // is gone.
    if (compareBytes && readWholeFile(copy) != readWholeFile(file)) {
      throw TWrongResult("different bytes: " + copy);
    }
  }
}

void removeFolder(const std::string& folder) {
  std::filesystem::remove_all(folder);
}

double engineRun(TFileWorkKind kind, const std::vector<std::string>& sources,
                 const std::string& folder) {
  TSilentProgress quiet;
  TTransferReport report;
  const double seconds = stopwatch([&] {
    report = runTransfer({kind, sources, folder}, {}, quiet);
  });
  // Both must hold: nothing reported as undone, and as many files done as were given. The first
  // failure's message goes into the error.
  if (!report.allDone() || report.done != sources.size()) {
    throw TWrongResult("the engine did not do every file" +
                       (report.failures.empty() ? "" : ": " + report.failures[0].message));
  }
  return seconds;
}

TRatioReport benchCopy(const TFileSet& set, const std::string& scratch, int repeats, bool quick,
                       bool syncFloor) {
  const std::string target = scratch + "/copy of " + set.name;
  const TTimedRun subject = [&] {
    // The engine gets a folder that exists, made before the clock starts. The sync after it writes
    // out what the fixture or an earlier run left in memory, so that the timed copy does not pay
    // for it.
    std::filesystem::create_directories(target);
    ::sync();
    const double seconds = engineRun(TFileWorkKind::copy, set.files, target);
    checkCopies(set, target, quick);
    removeFolder(target);
    return seconds;
  };
  const TTimedRun floor = [&] {
    ::sync();
    // The target must not exist here: cp -r then creates it with the files directly inside. If it
    // existed, cp would put the source folder itself into it and checkCopies would find nothing,
    // so each run ends by removing the target.
    double seconds = runProcess({"cp", "-r", set.folder, target}).wall;
    // Flushes the whole system once after cp, while the engine flushes file by file; its time is
    // added to that of cp.
    if (syncFloor) seconds += stopwatch([] { ::sync(); });
    checkCopies(set, target, quick);
    removeFolder(target);
    return seconds;
  };
  // Only the plain cp floor carries a goal; the one with the sync is there for comparison.
  return {"copy " + set.name, syncFloor ? "cp -r + sync" : "cp -r",
          timeBeside(repeats, subject, floor), syncFloor ? 0 : kGoal};
}

// Moves the files to a folder and back, timing the way there.
TRatioReport benchMove(const TFileSet& set, const std::string& scratch, int repeats) {
  const std::string target = scratch + "/moved " + set.name;
  std::filesystem::create_directories(target);
  std::vector<std::string> moved;
  // The part cut from the path keeps its slash, giving "/track 0.mp3" after the target. moved[i]
  // and set.files[i] are the same file in its two places.
  for (const std::string& file : set.files) moved.push_back(target + file.substr(file.rfind('/')));
  // Runs after the clock has stopped, and puts the sources back where the next run expects them.
  const auto moveBack = [&] {
    checkCopies(set, target, false);
    for (std::size_t i = 0; i < moved.size(); ++i) {
      // rename works only within one file system, which holds here as both folders lie in the
      // scratch folder.
      if (std::rename(moved[i].c_str(), set.files[i].c_str()) != 0) {
        throw TWrongResult("cannot move back " + moved[i]);
      }
    }
  };
  const TTimedRun subject = [&] {
    const double seconds = engineRun(TFileWorkKind::move, set.files, target);
    moveBack();
    return seconds;
  };
  const TTimedRun floor = [&] {
    std::vector<std::string> words = {"mv", "-t", target};
    // One mv takes all files, each path a word of its own, since the names contain a space.
    words.insert(words.end(), set.files.begin(), set.files.end());
    const double seconds = runProcess(words).wall;
    moveBack();
    return seconds;
  };
  // The runs take place while the report is being built, so the target is removed only after the
  // last of them, when every file is back.
  TRatioReport report{"move " + set.name, "mv -t", timeBeside(repeats, subject, floor), kGoal};
  removeFolder(target);
  return report;
}

int run(bool quick, bool keep) {
  std::printf("tunevine-transfer-bench: %s sizes, %u cores, load %s\n", quick ? "quick" : "full",
              std::thread::hardware_concurrency(), loadAverage().c_str());
  TScratchFolder scratch;
  if (keep) {
    // Only the generated sets stay behind, since the benches remove their copies and target
    // folders themselves.
    scratch.keep();
    std::printf("files kept in %s\n", scratch.path().c_str());
  }
  const int repeats = quick ? 1 : 3;
  std::vector<TFileSet> sets;
  // In a full run both sets hold 1000 MB, as 1000 small files or 10 large ones, so they differ in
  // the work per file and not in bytes. With one copy beside them, the scratch folder needs about
  // 3000 MB.
  sets.push_back(quick ? makeFileSet(scratch, "small", 50, 64 << 10, 1)
                       : makeFileSet(scratch, "small", 1000, 1 << 20, 1));
  sets.push_back(quick ? makeFileSet(scratch, "large", 2, 4 << 20, 2)
                       : makeFileSet(scratch, "large", 10, 100 << 20, 2));
  for (const TFileSet& set : sets) std::printf("fixture: %s\n", set.name.c_str());

  // All three measurements use the same files, which works because copying leaves them alone and
  // benchMove returns them.
  for (const TFileSet& set : sets) {
    printRatio(benchCopy(set, scratch.path(), repeats, quick, false));
    printRatio(benchCopy(set, scratch.path(), repeats, quick, true));
    printRatio(benchMove(set, scratch.path(), repeats));
  }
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
      // The first word that is not an option ends the program: --help prints the usage to stdout
      // and returns 0, anything else prints it to stderr and returns 2.
      const bool help = word == "--help";
      // fputs reads up to a terminator, which is there because kUsage views a whole string
      // literal.
      std::fputs(kUsage.data(), help ? stdout : stderr);
      return help ? 0 : 2;
    }
  }
  return runReportingFailures("tunevine-transfer-bench", [&] { return run(quick, keep); });
}
