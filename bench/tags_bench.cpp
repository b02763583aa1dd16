// tunevine-tags-bench: times the folder walk with the modern tag readers ("Add recursive..."
// in the default mode: the walk, each file's tags and length) over a tree of real MP3 and
// FLAC files made by the encoders and taggers, each with a 1 MiB cover (stored sparse),
// beside a one-thread floor that walks the same tree with readdir and opens each audio file
// with TagLib's FileRef (audio properties read, average style) for the same fields. Then the
// bytes each side reads per file of each kind, counted by strace, beside their budgets. Wrong
// results fail the run; slow ones only show.
#include <dirent.h>
#include <fcntl.h>
#include <sched.h>
#include <taglib/fileref.h>
#include <taglib/tag.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "bench/bench_clock.h"
#include "bench/bench_fixtures.h"
#include "bench/bench_measures.h"
#include "bench/bench_report.h"
#include "core/intake/folder_walk.h"
#include "support/audio_fixtures.h"

namespace {

using namespace tunevine;
using namespace tunevine::bench;

constexpr std::string_view kUsage =
    "usage: tunevine-tags-bench [--quick | --files N]\n"
    "  --quick    60 files, a few seconds (a smoke test of the tool and the core)\n"
    "  --files N  N files (default 2000: 20,000 covers of 1 MiB would fill the page cache)\n"
    "  --floor-walk DIR  only the floor's walk of DIR (what the bench runs under strace)\n";

struct TFloorCount {
  std::size_t files = 0;
  std::size_t withLength = 0;
  std::size_t checksum = 0;  // of the texts read, so that nothing is left unread
};

bool isBenchAudio(std::string_view name) {
  return name.ends_with(".mp3") || name.ends_with(".flac");
}

// What a plain program does: walk the tree, and read each file through FileRef.
void floorWalk(const std::string& folder, TFloorCount& count) {
  DIR* dir = ::opendir(folder.c_str());
  if (!dir) throw TWrongResult("the floor cannot list " + folder);
  while (const dirent* entry = ::readdir(dir)) {
    const std::string_view name(entry->d_name);
    if (name == "." || name == "..") continue;
    const std::string path = folder + "/" + std::string(name);
    if (entry->d_type == DT_DIR) {
      floorWalk(path, count);
      continue;
    }
    if (!isBenchAudio(name)) continue;
    const TagLib::FileRef file(path.c_str(), true, TagLib::AudioProperties::Average);
    ++count.files;
    if (file.isNull()) continue;
    const TagLib::Tag* tag = file.tag();
    count.checksum += tag->artist().size() + tag->title().size() + tag->album().size() +
                      tag->comment().size() + tag->genre().size() + tag->year();
    if (file.audioProperties() && file.audioProperties()->lengthInMilliseconds() > 0)
      ++count.withLength;
  }
  ::closedir(dir);
}

void checkRows(const TDocument& rows, std::size_t files) {
  if (rows.count() != files) {
    throw TWrongResult("the walk gave " + std::to_string(rows.count()) + " rows for " +
                       std::to_string(files) + " files");
  }
  for (const TTrack& row : rows.tracks()) {
    if (row.field(TField::length).empty() || !row.field(TField::title).starts_with("Title ") ||
        row.field(TField::id).empty() || row.field(TField::year) != "1999" ||
        row.field(TField::genre) != "Rock") {
      throw TWrongResult("wrong row for " + std::string(row.location()));
    }
  }
}

int cpusToRunOn() {
  cpu_set_t set;
  if (::sched_getaffinity(0, sizeof set, &set) != 0) return 1;
  return CPU_COUNT(&set);
}

TRatioReport benchTags(const std::string& root, std::size_t files, int repeats) {
  const TTimedRun subject = [&] {
    TDocument rows;
    const double seconds = stopwatch([&] { scanfolder(root, rows, TRulesMode::modern); });
    checkRows(rows, files);
    return seconds;
  };
  const TTimedRun floor = [&] {
    TFloorCount count;
    const double seconds = stopwatch([&] { floorWalk(root, count); });
    if (count.files != files || count.withLength != files)
      throw TWrongResult("the floor missed files or lengths");
    return seconds;
  };
  // The goals: half the floor on one core, under a third with both (the floor is one thread).
  const double goal = cpusToRunOn() == 1 ? 0.5 : 0.3;
  return {"scanfolder (modern) " + std::to_string(files) + " MP3/FLAC files",
          "readdir + TagLib::FileRef (average properties)", timeBeside(repeats, subject, floor),
          goal};
}

// Bytes read from the audio files of each kind by a process run under strace (-y names each
// descriptor's file), per file of that kind; nothing when strace cannot be run.
struct TBytesRead {
  double mp3 = 0;
  double flac = 0;
};

std::optional<TBytesRead> bytesReadPerFile(const std::vector<std::string>& words,
                                           const std::string& log) {
  std::string command = "strace -f -qq -y -e trace=read,pread64,readv,preadv -o '" + log + "'";
  for (const std::string& word : words) command += " '" + word + "'";
  command += " >/dev/null 2>&1";
  if (std::system(command.c_str()) != 0) return std::nullopt;
  std::ifstream in(log);
  std::string line;
  double mp3 = 0, flac = 0;
  std::set<std::string> mp3Files, flacFiles;
  while (std::getline(in, line)) {
    // pread64(3</music/album 0000/01 track 0.mp3>, ...) = 16384
    const auto name = line.find('<');
    auto kindEnd = line.find(".mp3>", name);
    const bool isMp3 = kindEnd != std::string::npos;
    if (!isMp3) kindEnd = line.find(".flac>", name);
    const auto equals = line.rfind("= ");
    if (name == std::string::npos || kindEnd == std::string::npos || equals == std::string::npos)
      continue;
    const double got = std::atof(line.c_str() + equals + 2);
    if (got <= 0) continue;
    (isMp3 ? mp3 : flac) += got;
    (isMp3 ? mp3Files : flacFiles).insert(line.substr(name, kindEnd - name));
  }
  return TBytesRead{mp3Files.empty() ? 0 : mp3 / static_cast<double>(mp3Files.size()),
                    flacFiles.empty() ? 0 : flac / static_cast<double>(flacFiles.size())};
}

void printBytesRead(const std::string& root, const std::string& self, const std::string& log) {
  const auto ours = bytesReadPerFile({TUNEVINE_CLI_PATH, "scan", root}, log);
  const auto theirs = bytesReadPerFile({self, "--floor-walk", root}, log);
  if (!ours || !theirs) {
    std::printf("bytes read per file: skipped (strace cannot be run)\n");
    return;
  }
  // The budgets: an MP3 whose ID3v2 tag holds a 1 MiB picture, a FLAC file with a 1 MiB
  // picture and 8 KiB of padding.
  auto line = [](const char* kind, double ours, double theirs, double budget) {
    std::printf(
        "bytes read per %s file (strace): tunevine-cli scan %.0f vs FileRef floor %.0f  "
        "budget <= %.0f  %s\n",
        kind, ours, theirs, budget, ours <= budget ? "met" : "MISSED");
  };
  line("MP3", ours->mp3, theirs->mp3, 64 * 1024);
  line("FLAC", ours->flac, theirs->flac, 16 * 1024);
}

int run(int files, const std::string& self) {
  const bool quick = files <= 60;
  std::printf("tunevine-tags-bench: %d files, load %s, %d cpu(s)\n", files, loadAverage().c_str(),
              cpusToRunOn());
  TScratchFolder scratch;
  const std::string root = scratch.file("music");
  const testing::TFixtureOutcome made = testing::makeAudioTree(root, files, true);
  if (!made.made) {
    if (made.toolMissing) {
      std::printf("skipped: %s", made.message.c_str());
      return 0;
    }
    throw TWrongResult("cannot make the tree: " + made.message);
  }
  std::printf(
      "fixture: %d MP3 (CBR, VBR; ID3v2.3/2.4, some ID3v1) and FLAC files, 50 a folder, each "
      "with a 1 MiB cover (sparse; FLAC also 8 KiB of padding)\n",
      files);
  printRatio(benchTags(root, static_cast<std::size_t>(files), quick ? 2 : 5));
  printBytesRead(root, self, scratch.file("strace.log"));
  return 0;
}

int usageError() {
  std::fwrite(kUsage.data(), 1, kUsage.size(), stderr);
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> words(argv + 1, argv + argc);
  if (words.size() == 2 && words[0] == "--floor-walk") {
    TFloorCount count;
    floorWalk(words[1], count);
    return count.files > 0 ? 0 : 1;
  }
  int files = 2000;
  if (words.size() == 1 && words[0] == "--help") {
    std::fwrite(kUsage.data(), 1, kUsage.size(), stdout);
    return 0;
  }
  if (words.size() == 1 && words[0] == "--quick") {
    files = 60;
  } else if (words.size() == 2 && words[0] == "--files") {
    files = std::atoi(words[1].c_str());
    if (files <= 0) return usageError();
  } else if (!words.empty()) {
    return usageError();
  }
  return runReportingFailures("tunevine-tags-bench", [&] { return run(files, argv[0]); });
}
