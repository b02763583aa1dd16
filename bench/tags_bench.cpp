// tunevine-tags-bench: times the folder walk with the modern tag readers ("Add recursive..."
// in the default mode: the walk, each file's tags and length) over a tree of real MP3 and
// FLAC files made by the encoders and taggers, each with a 1 MiB cover (stored sparse),
// beside a one-thread floor that walks the same tree with readdir and opens each audio file
// with TagLib's FileRef (audio properties read, average style) for the same fields. Then the
// bytes each side reads per file, counted by strace. Wrong results fail the run; slow ones
// only show.
#include <dirent.h>
#include <fcntl.h>
#include <sched.h>
#include <taglib/fileref.h>
#include <taglib/tag.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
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

// Bytes read from the audio files per file by a process run under strace (-y names each
// descriptor's file); negative when strace cannot be run.
double bytesReadPerFile(const std::vector<std::string>& words, std::size_t files,
                        const std::string& log) {
  std::string command = "strace -f -qq -y -e trace=read,pread64,readv,preadv -o '" + log + "'";
  for (const std::string& word : words) command += " '" + word + "'";
  command += " >/dev/null 2>&1";
  if (std::system(command.c_str()) != 0) return -1;
  std::ifstream in(log);
  std::string line;
  double bytes = 0;
  while (std::getline(in, line)) {
    if (line.find(".mp3>") == std::string::npos && line.find(".flac>") == std::string::npos)
      continue;
    const auto equals = line.rfind("= ");
    if (equals != std::string::npos) bytes += std::atof(line.c_str() + equals + 2);
  }
  return bytes / static_cast<double>(files);
}

void printBytesRead(const std::string& root, std::size_t files, const std::string& self,
                    const std::string& log) {
  const double ours = bytesReadPerFile({TUNEVINE_CLI_PATH, "scan", root}, files, log);
  const double theirs = bytesReadPerFile({self, "--floor-walk", root}, files, log);
  if (ours < 0 || theirs < 0) {
    std::printf("bytes read per file: skipped (strace cannot be run)\n");
    return;
  }
  std::printf("bytes read per file (strace): tunevine-cli scan %.0f, FileRef floor %.0f\n", ours,
              theirs);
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
  printBytesRead(root, static_cast<std::size_t>(files), self, scratch.file("strace.log"));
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
