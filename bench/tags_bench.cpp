// tunevine-tags-bench: times the folder walk with the modern tag readers ("Add recursive..."
// in the default mode: the walk, each file's tags and length) over a tree of real MP3 and
// FLAC files made by the encoders and taggers, beside a one-thread floor that walks the same
// tree with readdir and opens each audio file with TagLib's FileRef (audio properties read,
// average style) for the same fields. Wrong results fail the run; slow ones only show.
#include <dirent.h>
#include <fcntl.h>
#include <taglib/fileref.h>
#include <taglib/tag.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <string_view>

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
    "usage: tunevine-tags-bench [--quick]\n"
    "  --quick  300 files, a few seconds (a smoke test of the tool and the core)\n";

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

void checkRows(const TPlaylistRows& rows, std::size_t files) {
  if (rows.Count() != files) {
    throw TWrongResult("the walk gave " + std::to_string(rows.Count()) + " rows for " +
                       std::to_string(files) + " files");
  }
  for (const TPlaylistRow& row : rows.All()) {
    if (row.SubItem(0).empty() || !row.SubItem(2).starts_with("Title ") || row.SubItem(3).empty() ||
        row.SubItem(5) != "1999" || row.SubItem(7) != "Rock") {
      throw TWrongResult("wrong row for " + std::string(row.Location()));
    }
  }
}

TRatioReport benchTags(const std::string& root, std::size_t files, int repeats) {
  const TTimedRun subject = [&] {
    TPlaylistRows rows;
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
  return {"scanfolder (modern) " + std::to_string(files) + " MP3/FLAC files",
          "readdir + TagLib::FileRef (average properties)", timeBeside(repeats, subject, floor),
          1.2};
}

int run(bool quick) {
  const int files = quick ? 300 : 20000;
  std::printf("tunevine-tags-bench: %s sizes, load %s\n", quick ? "quick" : "full",
              loadAverage().c_str());
  TScratchFolder scratch;
  const std::string root = scratch.file("music");
  const testing::TFixtureOutcome made = testing::makeAudioTree(root, files);
  if (!made.made) {
    if (made.toolMissing) {
      std::printf("skipped: %s", made.message.c_str());
      return 0;
    }
    throw TWrongResult("cannot make the tree: " + made.message);
  }
  std::printf("fixture: %d MP3 (CBR, VBR; ID3v2.3/2.4, some ID3v1) and FLAC files, 50 a folder\n",
              files);
  printRatio(benchTags(root, static_cast<std::size_t>(files), quick ? 2 : 5));
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  return quickBenchMain("tunevine-tags-bench", kUsage, argc, argv, run);
}
