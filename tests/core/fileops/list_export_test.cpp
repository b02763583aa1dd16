// "Export with files...": the files of a list copied flat into a folder with the list beside
// them, names made safe, copies made once, unchanged files left alone.
#include "core/fileops/list_export.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

#include "core/app/system_error.h"
#include "core/playlist/list_reader.h"
#include "support/fat_image_mount.h"
#include "support/temp_dir.h"
#include "support/track_edits.h"

namespace tunevine {
namespace {

using testing::TTempDir;

TTrack rowAt(const std::string& location, std::string_view title = {}) {
  TFieldTexts items{};
  items[TField::title] = title;
  items[TField::location] = location;
  return TTrack(testing::named(namePartOf(PathStyle::posix, location), items), rsUntouched);
}

std::vector<std::string> pathLines(const std::string& list) {
  std::vector<std::string> lines;
  const std::string text = testing::readFile(list);
  std::size_t at = 0;
  while (at < text.size()) {
    const std::size_t end = text.find("\r\n", at);
    const std::string line = text.substr(at, end - at);
    if (!line.starts_with('#')) lines.push_back(line);
    at = end + 2;
  }
  return lines;
}

struct TExported {
  TExportPlan plan;
  TExportReport report;
};

TExported exportRows(const TDocument& rows, const TExportOptions& options) {
  TSilentProgress progress;
  TExported result;
  result.plan = planExport(rows, options);
  result.report = runExport(rows, options, result.plan, progress);
  return result;
}

class ListExport : public ::testing::Test {
 protected:
  void SetUp() override {
    testing::makeFolder(dir.file("a"));
    testing::makeFolder(dir.file("b"));
    testing::makeFolder(dir.file("stick"));
    testing::writeFile(dir.file("a/Intro: what?.mp3"), "one");
    testing::writeFile(dir.file("a/song.mp3"), "two");
    testing::writeFile(dir.file("b/Song.mp3"), "three");  // the same name on a FAT stick
    testing::writeFile(dir.file("b/say \"hi\".mp3"), "four");
    rows.append(rowAt(dir.file("a/Intro: what?.mp3"), "Intro"));
    rows.append(rowAt(dir.file("a/song.mp3")));
    rows.append(rowAt(dir.file("b/Song.mp3")));
    rows.append(rowAt(dir.file("a/missing.mp3")));
    rows.append(rowAt(dir.file("a/song.mp3")));  // again: copied once, listed twice
    rows.append(rowAt("http://host/stream"));
    rows.append(rowAt(dir.file("b/say \"hi\".mp3")));
    options.listFileName = dir.file("mix.m3u");
    options.folder = dir.file("stick");
  }

  TTempDir dir;
  TDocument rows;
  TExportOptions options;
};

TEST_F(ListExport, CopiesEachFileOnceWithSafeNamesAndWritesTheList) {
  options.target = TNameTarget::vfat;
  const TExported first = exportRows(rows, options);
  EXPECT_EQ(first.report.copied, 4u);
  ASSERT_EQ(first.report.leftOut.size(), 1u);
  EXPECT_EQ(first.report.leftOut[0].row, 4u);
  EXPECT_TRUE(first.report.listWritten);
  const std::string list = dir.file("stick/mix.m3u8");
  EXPECT_EQ(first.plan.listPath, list);
  EXPECT_EQ(pathLines(list),
            (std::vector<std::string>{"Intro_ what_.mp3", "song.mp3", "Song (2).mp3", "song.mp3",
                                      "http://host/stream", "say _hi_.mp3"}));
  EXPECT_EQ(testing::readFile(dir.file("stick/Song (2).mp3")), "three");
  // The copies keep their sources' times.
  struct stat source, copy;
  ASSERT_EQ(::stat(dir.file("a/song.mp3").c_str(), &source), 0);
  ASSERT_EQ(::stat(dir.file("stick/song.mp3").c_str(), &copy), 0);
  EXPECT_EQ(copy.st_mtim.tv_sec, source.st_mtim.tv_sec);

  TDocument reopened;
  ASSERT_EQ(loadListFile(list, reopened).outcome, TReadOutcome::ok);
  ASSERT_EQ(reopened.count(), 6u);
  for (const TTrack& row : reopened.tracks()) EXPECT_EQ(row.status(), rsUntouched);
  EXPECT_EQ(reopened.track(0).field(TField::title), "Intro");

  // Unchanged: nothing is copied again. One source changed: only that one.
  const TExported again = exportRows(rows, options);
  EXPECT_EQ(again.report.copied, 0u);
  EXPECT_EQ(again.report.unchanged, 4u);
  testing::writeFile(dir.file("b/Song.mp3"), "three, longer");
  const TExported changed = exportRows(rows, options);
  EXPECT_EQ(changed.report.copied, 1u);
  EXPECT_EQ(testing::readFile(dir.file("stick/Song (2).mp3")), "three, longer");
}

TEST_F(ListExport, NumbersAndPosixNames) {
  options.target = TNameTarget::posix;
  options.number = true;
  exportRows(rows, options);
  EXPECT_EQ(
      pathLines(dir.file("stick/mix.m3u8")),
      (std::vector<std::string>{"001 - Intro: what?.mp3", "002 - song.mp3", "003 - Song.mp3",
                                "002 - song.mp3", "http://host/stream", "004 - say \"hi\".mp3"}));
}

TEST_F(ListExport, OthersFilesAreNeverReplacedAndPruneTakesOnlyOurOwn) {
  options.target = TNameTarget::posix;
  testing::writeFile(dir.file("stick/song.mp3"), "the user's own");
  testing::writeFile(dir.file("stick/notes.txt"), "kept");
  exportRows(rows, options);
  EXPECT_EQ(testing::readFile(dir.file("stick/song.mp3")), "the user's own");
  EXPECT_EQ(testing::readFile(dir.file("stick/song (2).mp3")), "two");

  // Rows 2 and 5 gone from the list: their file is reported, and removed only with prune.
  TDocument fewer;
  for (std::size_t i : {0u, 2u, 6u}) fewer.append(rows.track(i));
  const TExported kept = exportRows(fewer, options);
  EXPECT_EQ(kept.report.stale, std::vector<std::string>{"song (2).mp3"});
  EXPECT_TRUE(kept.report.pruned.empty());
  EXPECT_EQ(::access(dir.file("stick/song (2).mp3").c_str(), F_OK), 0);
  options.prune = true;
  const TExported pruned = exportRows(fewer, options);
  EXPECT_EQ(pruned.report.pruned, std::vector<std::string>{"song (2).mp3"});
  EXPECT_NE(::access(dir.file("stick/song (2).mp3").c_str(), F_OK), 0);
  EXPECT_EQ(testing::readFile(dir.file("stick/song.mp3")), "the user's own");
  EXPECT_EQ(testing::readFile(dir.file("stick/notes.txt")), "kept");
}

// A real FAT stick: its own rules are found, every name it is given can hold, the list on it
// reopens with no missing row, and its two-second times do not make a second export copy.
TEST_F(ListExport, ToAFatStickTheFolderChoosesTheRulesAndReExportCopiesNothing) {
  testing::TFatImageMount stick;
  if (!stick.mounted()) GTEST_SKIP() << stick.whyNot();
  // Sources made an hour ago: a copy that took the time of its making would not pass for
  // an unchanged one.
  const struct timespec hourAgo = {::time(nullptr) - 3600, 0};
  const struct timespec times[2] = {hourAgo, hourAgo};
  for (const TTrack& row : rows.tracks()) {
    if (!isStreamLocation(row.location())) {
      ::utimensat(AT_FDCWD, std::string(row.location()).c_str(), times, 0);
    }
  }
  options.folder = stick.path();
  const TExported first = exportRows(rows, options);
  EXPECT_EQ(first.plan.rules.target, TNameTarget::vfat);
  EXPECT_EQ(first.report.copied, 4u);
  ASSERT_TRUE(stick.remount());
  EXPECT_EQ(testing::readFile(stick.file("Song (2).mp3")), "three");
  for (std::size_t i = 0; i < first.plan.sources.size(); ++i) {
    struct stat copy;
    ASSERT_EQ(::stat(stick.file(first.plan.names[i]).c_str(), &copy), 0);
    EXPECT_LE(std::llabs(copy.st_mtim.tv_sec - hourAgo.tv_sec), 2) << first.plan.names[i];
  }
  TDocument reopened;
  ASSERT_EQ(loadListFile(stick.file("mix.m3u8"), reopened).outcome, TReadOutcome::ok);
  ASSERT_EQ(reopened.count(), 6u);
  for (const TTrack& row : reopened.tracks()) EXPECT_EQ(row.status(), rsUntouched);
  const TExported again = exportRows(rows, options);
  EXPECT_EQ(again.report.copied, 0u);
  EXPECT_EQ(again.report.unchanged, 4u);
  EXPECT_TRUE(stick.unmount());
}

TEST_F(ListExport, AFolderThatCannotBeUsedStopsBeforeAnyCopy) {
  options.folder = dir.file("nowhere");
  EXPECT_THROW(planExport(rows, options), TSystemError);
}

}  // namespace
}  // namespace tunevine
