// tunevine-rename-bench: times the rename tool beside plain floors measured in the same run:
// the plan of 100,000 rows whose tags are already read beside reading those tags (goal: at
// most 0.5 of it), and executing 10,000 renames beside a loop of rename(2) over the same
// names (goal: at most 1.2 of it, for renames as the plan hands them over, which knows each
// file already; without that the executor looks at each file first, shown beside). Wrong
// results fail the run; slow ones only show.
#include <sys/stat.h>

#include <cstdio>
#include <string>
#include <vector>

#include "bench/bench_clock.h"
#include "bench/bench_fixtures.h"
#include "bench/bench_measures.h"
#include "bench/bench_report.h"
#include "core/rename/rename_execute.h"
#include "core/rename/rename_plan.h"

namespace {

using namespace tunevine;
using namespace tunevine::bench;

constexpr std::string_view kUsage =
    "usage: tunevine-rename-bench [--quick]\n"
    "  --quick  small fixtures, a few seconds (a smoke test of the tool and the core)\n";

// A 128-byte ID3v1 block with an artist, a title and an ID3v1.1 track number.
std::string tagBlockOf(std::size_t index) {
  std::string block(128, '\0');
  block.replace(0, 3, "TAG");
  const std::string title = "Song " + std::to_string(index);
  const std::string artist = "Artist " + std::to_string(index % 97);
  block.replace(3, title.size(), title);
  block.replace(33, artist.size(), artist);
  block[126] = static_cast<char>(1 + index % 20);
  return block;
}

// Four silent MPEG-1 Layer III frames (128 kbit/s, 44.1 kHz: 417 bytes each): audio as our
// own MP3 reader finds it in a music library. Bytes that are no audio would send each file to
// TagLib, which looks through all of it, and make the floor several times slower than the
// tool reads real files.
std::string silentMpegFrames() {
  std::string frame(417, '\0');
  frame.replace(0, 4, "\xFF\xFB\x90\x64");
  return frame + frame + frame + frame;
}

std::vector<std::string> makeTaggedFiles(const TScratchFolder& scratch, std::size_t count) {
  const std::string audio = silentMpegFrames();
  std::vector<std::string> locations;
  locations.reserve(count);
  const std::size_t folders = count / 1000 + 1;
  for (std::size_t f = 0; f < folders; ++f) testing::makeFolder(scratch.file(std::to_string(f)));
  for (std::size_t i = 0; i < count; ++i) {
    std::string path =
        scratch.file(std::to_string(i % folders) + "/f" + std::to_string(i) + ".mp3");
    testing::writeFile(path, audio + tagBlockOf(i));
    locations.push_back(std::move(path));
  }
  return locations;
}

TRatioReport benchPlan(const std::vector<std::string>& locations, int repeats) {
  const auto parsed = parseRenamePattern("[%artist% - ]$num(%track%,2) %title%");
  const TRenamePattern& pattern = std::get<TRenamePattern>(parsed);
  std::vector<TRenameSource> sources;
  const TTimedRun read = [&] {
    return stopwatch([&] { sources = readRenameSources(locations, TRulesMode::modern, {}); });
  };
  read();
  const TTimedRun plan = [&] {
    std::vector<TPlannedRename> planned;
    const double seconds = stopwatch([&] { planned = planRename(pattern, sources); });
    for (std::size_t i = 0; i < planned.size(); ++i) {
      if (planned[i].status != TRenameStatus::rename)
        throw TWrongResult("row " + std::to_string(i) + " is planned " +
                           std::string(renameStatusName(planned[i].status)));
    }
    const std::string last = "Song " + std::to_string(locations.size() - 1) + ".mp3";
    if (planned.back().to.find(last) == std::string::npos)
      throw TWrongResult("the last row is planned to " + planned.back().to);
    return seconds;
  };
  return {"plan of " + std::to_string(locations.size()) + " rows, tags read", "reading their tags",
          timeBeside(repeats, plan, read), 0.5};
}

// planned: each move carries the file as the plan found it, as the tool's moves do; else
// the executor looks at each file itself first.
TRatioReport benchExecute(const TScratchFolder& scratch, std::size_t count, int repeats,
                          bool planned) {
  const std::string folder = planned ? "planned" : "unplanned";
  testing::makeFolder(scratch.file(folder));
  std::vector<TRenameMove> moves;
  for (std::size_t i = 0; i < count; ++i) {
    const std::string name = scratch.file(folder + "/a" + std::to_string(i) + ".mp3");
    testing::writeFile(name, "x");
    moves.push_back({name, scratch.file(folder + "/Renamed song " + std::to_string(i) + ".mp3"),
                     planned ? renameableFileAt(name) : std::nullopt});
  }
  bool renamed = false;
  // Each run starts from the old names; putting them back is not timed.
  const auto putBack = [&] {
    if (!renamed) return;
    for (const TRenameMove& move : moves) ::rename(move.to.c_str(), move.from.c_str());
    renamed = false;
  };
  const TTimedRun subject = [&] {
    putBack();
    TRenameExecution done;
    const double seconds = stopwatch([&] { done = executeRenames(moves); });
    renamed = true;
    for (const TMoveOutcome& outcome : done.outcomes) {
      if (outcome.result != TMoveResult::done) throw TWrongResult(outcome.reason);
    }
    struct stat info;
    if (::lstat(moves.back().to.c_str(), &info) != 0) throw TWrongResult("the last file is gone");
    return seconds;
  };
  const TTimedRun floor = [&] {
    putBack();
    const double seconds = stopwatch([&] {
      for (const TRenameMove& move : moves) {
        if (::rename(move.from.c_str(), move.to.c_str()) != 0)
          throw TWrongResult("the floor's rename failed");
      }
    });
    renamed = true;
    return seconds;
  };
  return {"executing " + std::to_string(count) + (planned ? " planned" : " unplanned") + " renames",
          "rename(2) loop", timeBeside(repeats, subject, floor), planned ? 1.2 : 0};
}

int run(bool quick) {
  const std::size_t planRows = quick ? 2000 : 100000;
  const std::size_t renames = quick ? 500 : 10000;
  const int repeats = quick ? 2 : 5;
  std::printf("tunevine-rename-bench: %s sizes, load %s\n", quick ? "quick" : "full",
              loadAverage().c_str());
  TScratchFolder scratch;
  const std::vector<std::string> locations = makeTaggedFiles(scratch, planRows);
  printRatio(benchPlan(locations, repeats));
  printRatio(benchExecute(scratch, renames, repeats, true));
  printRatio(benchExecute(scratch, renames, repeats, false));
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  return quickBenchMain("tunevine-rename-bench", kUsage, argc, argv, run);
}
