/*
 * Times saving a playlist and reading file tags, each in turns with a floor that makes do with
 * plain system and stdio calls for the same result. A measurement hands timeBeside two callables
 * that return seconds; what they do outside the stopwatch, such as deleting an old target or
 * comparing bytes, stays out of the figure. The subject's output is checked in its first run,
 * through a flag its lambda captures by reference, and a mismatch throws TWrongResult, while a
 * failing floor throws a plain std::runtime_error. Whole processes are timed the same way, with
 * their CPU seconds gathered on the side.
 */
#include "bench/bench_measures.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

#include "bench/bench_process.h"
#include "core/document/document.h"
#include "core/intake/tag_reader.h"
#include "core/playlist/list_reader.h"
#include "core/playlist/list_writer.h"

namespace tunevine::bench {

std::string withThousands(std::size_t number) {
  const std::string digits = std::to_string(number);
  std::string grouped;
  for (std::size_t i = 0; i < digits.size(); ++i) {
    // A comma goes before a digit when the digits left, this one included, are a multiple of
    // three: for 1234567 at i = 1 (6 left) and i = 4 (3 left). The i > 0 test keeps 123456 from
    // starting with a comma.
    if (i > 0 && (digits.size() - i) % 3 == 0) grouped += ',';
    grouped += digits[i];
  }
  return grouped;
}

void loadOrFail(const std::string& listFile, TDocument& rows) {
  const TLoadResult result = loadListFile(listFile, rows);
  if (result.outcome != TReadOutcome::ok) {
    throw TWrongResult(listFile + ": " + std::string(readOutcomeMessage(result.outcome)) + " " +
                       result.reason);
  }
}

namespace {

void checkTag(const TAudioFileSpec& expected, const TTagInfo& tag) {
  // Genre bytes above kUnknownGenre are expected to come back as kUnknownGenre.
  const std::uint8_t genre = std::min<std::uint8_t>(expected.genreByte, kUnknownGenre);
  // Only the first 30 characters count: a longer generated comment has to come back cut there.
  const std::string comment = expected.comment.substr(0, 30);
  if (tag.Id != "TAG" || tag.Title != expected.title || tag.Artist != expected.artist ||
      tag.Album != expected.album || tag.Year != expected.year || tag.Comment != comment ||
      tag.Genre != genre) {
    throw TWrongResult("tag of " + expected.path + " read as \"" + tag.Title + "\" / \"" +
                       tag.Artist + "\" / \"" + tag.Comment + "\" / genre " +
                       std::to_string(tag.Genre));
  }
}

void removeIfThere(const std::string& fileName) {
  // A file that is not there counts as removed, so this can run before the first round has written
  // anything.
  if (::unlink(fileName.c_str()) != 0 && errno != ENOENT) {
    throw std::runtime_error("Cannot delete file \"" + fileName + "\": " + std::strerror(errno));
  }
}

void writeWithFsync(const std::string& fileName, const std::string& bytes) {
  std::FILE* out = std::fopen(fileName.c_str(), "wb");
  if (!out) throw std::runtime_error("Cannot create file \"" + fileName + "\"");
  // The chain stops at the first failure. fflush has to come before fsync, which reaches only
  // bytes that have left stdio's own buffer.
  const bool written = std::fwrite(bytes.data(), 1, bytes.size(), out) == bytes.size() &&
                       std::fflush(out) == 0 && ::fsync(::fileno(out)) == 0;
  // fclose stands first in the condition so that the stream is closed even when writing failed.
  if (std::fclose(out) != 0 || !written) {
    throw std::runtime_error("Cannot write file \"" + fileName + "\"");
  }
}

}  // namespace

TRatioReport benchListWrite(const TGeneratedList& list, const std::string& listFile,
                            const TScratchFolder& scratch, int repeats, TSaveRoad road,
                            TFloorOverTheList floorRoad) {
  TDocument rows;
  loadOrFail(listFile, rows);
  const std::string text = list.text();
  const std::string subjectTarget = scratch.file("written-by-core.m3u");
  const std::string floorTarget = scratch.file("written-by-fwrite.m3u");
  const bool overTheList = road == TSaveRoad::overTheList;
  // Over the list, each round finds the file the one before it wrote.
  if (overTheList) {
    // Gives the first round files to replace as well; without them it would time the making of a
    // new file.
    writeWholeFile(subjectTarget, text);
    writeWholeFile(floorTarget, text);
  }

  bool subjectChecked = false;
  const auto subject = [&] {
    // The deletion comes before the stopwatch starts, so every newFile round begins without a
    // target and the unlink is not timed.
    if (!overTheList) removeIfThere(subjectTarget);
    const double seconds = stopwatch([&] { writeListFile(subjectTarget, rows); });
    if (!subjectChecked) {
      if (readWholeFile(subjectTarget) != text) {
        throw TWrongResult(subjectTarget + " differs from the list it was read from");
      }
      subjectChecked = true;
    }
    return seconds;
  };
  bool floorChecked = false;
  const auto floor = [&] {
    if (!overTheList) removeIfThere(floorTarget);
    // floorRoad matters only when saving over the list; for a new file the floor writes straight
    // to its target.
    const bool renames = overTheList && floorRoad == TFloorOverTheList::renames;
    // The new file lies in the target's own folder, because rename cannot move a file to another
    // file system.
    const std::string beside = floorTarget + ".new";
    const double seconds = stopwatch([&] {
      // The bytes are written and synced before the rename, so the target's name never leads to a
      // half-written file. Both steps are inside the stopwatch.
      writeWithFsync(renames ? beside : floorTarget, text);
      if (renames && ::rename(beside.c_str(), floorTarget.c_str()) != 0) {
        throw std::runtime_error("Cannot rename \"" + beside + "\": " + std::strerror(errno));
      }
    });
    if (!floorChecked) {
      if (readWholeFile(floorTarget) != text) {
        throw std::runtime_error(floorTarget + " was not written whole");
      }
      floorChecked = true;
    }
    return seconds;
  };

  TRatioReport report;
  report.timings = timeBeside(repeats, subject, floor);
  removeIfThere(subjectTarget);
  removeIfThere(floorTarget);
  report.what = std::string(overTheList ? "list save over it " : "list write new ") +
                withThousands(list.entryCount()) + " (" + withThousands(text.size()) + " B)";
  report.floorName = overTheList && floorRoad == TFloorOverTheList::renames
                         ? "fwrite+fsync+rename floor"
                         : "fwrite+fsync floor";
  report.goal = 1.1;
  return report;
}

namespace {

// Builds the specs ahead of the timing, so that neither side's loop pays for tree.file(i).
std::vector<TAudioFileSpec> specsOf(const TAudioTree& tree) {
  std::vector<TAudioFileSpec> files;
  files.reserve(tree.fileCount());
  for (std::size_t i = 0; i < tree.fileCount(); ++i) files.push_back(tree.file(i));
  return files;
}

// open, pread of the last 128 bytes, close, for every file; with learnSize an fstat gives
// the size, otherwise the floor takes it from the fixture.
double timePreadLoop(const std::vector<TAudioFileSpec>& files, bool learnSize) {
  std::size_t tagged = 0;
  const double seconds = stopwatch([&] {
    unsigned char block[kTagBlockSize];
    for (const TAudioFileSpec& file : files) {
      const int fd = ::open(file.path.c_str(), O_RDONLY | O_CLOEXEC);
      // A file that does not open is left uncounted, which the total after the loop turns into a
      // failure.
      if (fd < 0) continue;
      off_t size = static_cast<off_t>(file.size);
      struct stat info;
      // A failed fstat gives size 0 and so a negative offset, which pread refuses; the file then
      // goes uncounted too.
      if (learnSize) size = ::fstat(fd, &info) == 0 ? info.st_size : 0;
      // With a block of 128 bytes, a file of 1000 bytes is read from offset 872.
      const off_t from = size - static_cast<off_t>(kTagBlockSize);
      // Adds 1 or 0. The first byte is looked at only after a full read, since block otherwise
      // still holds bytes of an earlier file.
      tagged += ::pread(fd, block, sizeof block, from) == sizeof block && block[0] == 'T';
      ::close(fd);
    }
  });
  if (tagged != files.size()) throw std::runtime_error("the pread floor missed tag blocks");
  return seconds;
}

}  // namespace

TRatioReport benchTagRead(const TAudioTree& tree, int repeats) {
  const std::vector<TAudioFileSpec> files = specsOf(tree);
  bool checked = false;
  const auto subject = [&] {
    std::vector<TTagInfo> tags;
    // Reserved before the stopwatch starts, so that growing the vector is not timed as tag
    // reading.
    tags.reserve(files.size());
    const double seconds = stopwatch([&] {
      for (const TAudioFileSpec& file : files) tags.push_back(readtag(file.path));
    });
    if (!checked) {
      // tags[i] belongs to files[i], because the loop above pushes one tag for each file in order.
      for (std::size_t i = 0; i < files.size(); ++i) checkTag(files[i], tags[i]);
      checked = true;
    }
    return seconds;
  };

  TRatioReport report;
  report.timings = timeBeside(repeats, subject, [&] { return timePreadLoop(files, false); });
  report.what = "tags " + withThousands(files.size()) + " files";
  report.floorName = "open+pread+close floor";
  report.goal = 1.1;
  return report;
}

TRatioReport benchTagFloorWithFstat(const TAudioTree& tree, int repeats) {
  const std::vector<TAudioFileSpec> files = specsOf(tree);
  TRatioReport report;
  // The fstat loop takes the subject's place here, so what the ratio has above 1 is the cost of
  // fstat. The goal stays 0, which makes printRatio leave out the verdict.
  report.timings = timeBeside(
      repeats, [&] { return timePreadLoop(files, true); },
      [&] { return timePreadLoop(files, false); });
  report.what = "  (for scale: open+fstat+pread+close)";
  report.floorName = "open+pread+close floor";
  return report;
}

TRatioReport timeProcessesBeside(const std::vector<std::string>& subject,
                                 const std::vector<std::string>& floor, int repeats) {
  std::vector<double> subjectCpu;
  std::vector<double> floorCpu;
  const auto timed = [](const std::vector<std::string>& words, std::vector<double>& cpu) {
    // The returned callable holds references to both vectors, so they have to outlive the
    // timeBeside call below.
    return [&words, &cpu] {
      const TProcessTimes times = runProcess(words);
      cpu.push_back(times.cpu);
      return times.wall;
    };
  };
  TRatioReport report;
  report.timings = timeBeside(repeats, timed(subject, subjectCpu), timed(floor, floorCpu));
  // The callables record CPU time in the warm-up round too, so the first figure of each side is
  // dropped: a warm-up and 5 counted rounds leave 5. Each side must have run at least once, or
  // begin() + 1 would pass the end.
  report.cpu = {summarize({subjectCpu.begin() + 1, subjectCpu.end()}),
                summarize({floorCpu.begin() + 1, floorCpu.end()})};
  return report;
}

}  // namespace tunevine::bench
