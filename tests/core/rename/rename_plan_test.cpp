/*
 * Follows a rename by tags from plan to undo. planRename judges all sources together and gives
 * each a status and a target, executeRenamePlan moves the files and returns a batch, and
 * undoRenameBatch takes that batch back. followRenamedFiles keeps the rows of a document in step
 * with either direction. RenamePlanFixture builds one folder from the table in fixtureRows, with
 * each file holding its first name as content, so a folder listing shows where each file went. The
 * remaining tests make their own folders for name rules and for a very full folder.
 */
#include "core/rename/rename_plan.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <map>

#include "core/rename/rename_batch.h"
#include "core/rename/rename_undo.h"
#include "support/temp_dir.h"
#include "support/track_edits.h"

namespace tunevine {
namespace {

using testing::makeFolder;
using testing::readFile;
using testing::TTempDir;
using testing::writeFile;

// newName is filled for the statuses that move a file (rename, sanitised, truncated) and empty for
// those that leave it. Rows with onDisk false get no file.
struct TFixtureRow {
  const char* name;  // in the folder; a URL as it stands
  const char* artist;
  const char* title;
  TRenameStatus status;
  const char* newName;  // in the folder; empty: the name stays
  bool onDisk = true;
};

std::string cjkTitle() {
  std::string title;
  for (int i = 0; i < 100; ++i) title += "\xE9\x9F\xB3";  // 300 bytes
  return title;
}

std::string cjkName() {
  // 255 bytes at most: 83 characters of 3 bytes, then ".mp3".
  std::string name;
  // 83 characters of 3 bytes and 4 bytes for ".mp3" make 253. One more character would make 256,
  // over the limit, and a cut at exactly 255 would split a character.
  for (int i = 0; i < 83; ++i) name += "\xE9\x9F\xB3";
  return name + ".mp3";
}

using S = TRenameStatus;

// Thirty rows under "[%artist% - ]%title%": duplicates, a swap, a 3-cycle, a chain, "AC/DC",
// a 300-byte CJK title, a case-only rename, a name held outside the batch, a collision that
// blocks a row which then blocks another, and rows without files.
std::vector<TFixtureRow> fixtureRows() {
  // Static because the rows keep only the c_str() pointers, which must stay valid after the
  // function returns.
  static const std::string cjk = cjkTitle();
  static const std::string cjkNew = cjkName();
  // The order matters: tests pick rows 4, 9 and 25 by index. "Abba - SOS.mp3" already has its
  // wanted name but collides because t1.mp3 asks for it too. q.mp3 and r.mp3 both want "dupe.mp3",
  // so both stay; only then is it known that p.mp3 cannot become "q.mp3", which is why one pass
  // over the batch is not enough. Extensions count in the comparison: the .flac row and the .MP3
  // row go ahead beside .mp3 rows with the same tags.
  return {
      {"a1.mp3", "Abba", "Waterloo", S::collision, ""},
      {"a2.mp3", "Abba", "Waterloo", S::collision, ""},
      {"a3.flac", "Abba", "Waterloo", S::rename, "Abba - Waterloo.flac"},
      {"Abba - SOS.mp3", "Abba", "SOS", S::collision, ""},
      {"s1.mp3", "", "s2", S::rename, "s2.mp3"},
      {"s2.mp3", "", "s1", S::rename, "s1.mp3"},
      {"c1.mp3", "", "c2", S::rename, "c2.mp3"},
      {"c2.mp3", "", "c3", S::rename, "c3.mp3"},
      {"c3.mp3", "", "c1", S::rename, "c1.mp3"},
      {"acdc.mp3", "AC/DC", "Back in Black", S::sanitised, "AC-DC - Back in Black.mp3"},
      {"cjk.mp3", "", cjk.c_str(), S::truncated, cjkNew.c_str()},
      {"song.mp3", "", "Song", S::rename, "Song.mp3"},
      {"x.mp3", "", "taken", S::exists, ""},
      {"gone.mp3", "", "Gone", S::missing, "", false},
      {"http://host/stream.mp3", "", "Stream", S::missing, "", false},
      {"a1.mp3", "Abba", "Waterloo", S::collision, ""},  // a second row of the first file
      {"p.mp3", "", "q", S::collision, ""},              // q stays, so p cannot have its name
      {"q.mp3", "", "dupe", S::collision, ""},
      {"r.mp3", "", "dupe", S::collision, ""},
      {"empty.ogg", "", "", S::sanitised, "_.ogg"},
      {"dots.mp3", "", "..", S::sanitised, "_.mp3"},
      {"back.mp3", "", "a\\b", S::sanitised, "a-b.mp3"},
      {"t1.mp3", "", "Abba - SOS", S::collision, ""},  // the name of a row that stays
      {"chain1.mp3", "", "chain2", S::rename, "chain2.mp3"},
      {"chain2.mp3", "", "chain3", S::rename, "chain3.mp3"},
      {"new.mp3", "Zed", "Sub/Dir", S::sanitised, "Zed - Sub-Dir.mp3"},
      {"noext", "", "Plain", S::rename, "Plain"},
      {".hidden", "", "Hidden", S::rename, "Hidden"},
      {"h1.mp3", "Beatles", "Help", S::rename, "Beatles - Help.mp3"},
      {"h2.MP3", "Beatles", "Help", S::rename, "Beatles - Help.MP3"},
  };
}

// A name with "://" in it is a URL and is passed on unchanged; anything else is placed in the
// temporary folder.
std::string locationOf(const TTempDir& dir, const char* name) {
  return std::string_view(name).find("://") != std::string_view::npos ? name : dir.file(name);
}

// Goes into subfolders and lists the folders themselves, so one that an undo left behind would
// show. The + 1 drops the slash after the folder's own path.
std::map<std::string, std::string> listing(const std::string& folder) {
  std::map<std::string, std::string> files;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
    const std::string relative = entry.path().string().substr(folder.size() + 1);
    files[relative] = entry.is_directory() ? "<folder>" : readFile(entry.path().string());
  }
  return files;
}

TRenamePattern patternOf(std::string_view text) {
  auto parsed = parseRenamePattern(text);
  // ASSERT_TRUE cannot be used in a function that returns a value. If the pattern is bad, std::get
  // throws next and the test fails there.
  EXPECT_TRUE(std::holds_alternative<TRenamePattern>(parsed));
  return std::get<TRenamePattern>(parsed);
}

// Each test gets a new folder and table. sources_ is filled in the order of rows_, so one index
// serves both, and the plan as well.
class RenamePlanFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const TFixtureRow& row : rows_) {
      // The file a1.mp3 has two rows and is written twice with the same content, so the folder has
      // fewer files than the table has rows.
      if (row.onDisk) writeFile(dir_.file(row.name), row.name);
      TRenameSource source{locationOf(dir_, row.name), {}};
      source.tags.Artist = row.artist;
      source.tags.Title = row.title;
      sources_.push_back(source);
    }
    // This file is in no source, so the plan can learn of it only from the folder. It holds the
    // name x.mp3 asks for, which makes that row "exists".
    writeFile(dir_.file("taken.mp3"), "outside the batch");
  }

  TTempDir dir_;
  std::vector<TFixtureRow> rows_ = fixtureRows();
  std::vector<TRenameSource> sources_;
};

TEST_F(RenamePlanFixture, GivesEachRowOneStatusJudgingTheBatchUntilNothingChanges) {
  const auto plan = planRename(patternOf("[%artist% - ]%title%"), sources_);
  ASSERT_EQ(plan.size(), rows_.size());
  for (std::size_t i = 0; i < rows_.size(); ++i) {
    SCOPED_TRACE(rows_[i].name);
    // The names of the statuses are compared, not the enum values, so that a failure prints
    // readable words.
    EXPECT_EQ(renameStatusName(plan[i].status), renameStatusName(rows_[i].status));
    EXPECT_EQ(plan[i].from, locationOf(dir_, rows_[i].name));
    if (*rows_[i].newName) {
      EXPECT_EQ(plan[i].to, dir_.file(rows_[i].newName));
    }
  }
}

TEST_F(RenamePlanFixture, ExecutesThePlanThenItsUndoGivesTheFolderBack) {
  const auto before = listing(dir_.path());
  auto plan = planRename(patternOf("[%artist% - ]%title%"), sources_);
  // The plan is passed as a non-const variable, and its statuses are checked again below: a move
  // that failed on disk would show there as a changed status.
  const TRenameBatch batch = executeRenamePlan(plan);

  std::map<std::string, std::string> expected;
  expected["taken.mp3"] = "outside the batch";
  for (const TFixtureRow& row : rows_) {
    if (!row.onDisk) continue;
    // A file that moves is expected under its new name and others under the old one, with the
    // first name as content in both cases. For the swap this gives "s2.mp3" holding "s1.mp3".
    expected[*row.newName ? row.newName : row.name] = row.name;
  }
  EXPECT_EQ(listing(dir_.path()), expected);
  for (std::size_t i = 0; i < rows_.size(); ++i) {
    SCOPED_TRACE(rows_[i].name);
    EXPECT_EQ(renameStatusName(plan[i].status), renameStatusName(rows_[i].status));
  }

  TDocument rows;
  for (const TRenameSource& source : sources_) {
    TFieldTexts items{};
    items[TField::location] = source.location;
    rows.append(TTrack(testing::named(namePartOf(source.location), items), rsUntouched));
  }
  // The moves have to be applied as one step. Row 4 goes from s1.mp3 to s2.mp3; if the move from
  // s2.mp3 to s1.mp3 were then applied to the result, the row would be back where it began.
  followRenamedFiles(rows, movesOf(batch));
  EXPECT_EQ(rows.track(4).location(), dir_.file("s2.mp3"));
  EXPECT_EQ(rows.track(4).fileName(), "s2.mp3");

  const TUndoResult undone = undoRenameBatch(batch);
  EXPECT_TRUE(undone.notRestored.empty());
  // The undo returns its own moves, from new name to old, so the same function brings the rows
  // back. The checks below cover each row, including those that never moved.
  followRenamedFiles(rows, undone.restored);
  EXPECT_EQ(listing(dir_.path()), before);
  for (std::size_t i = 0; i < rows_.size(); ++i) {
    EXPECT_EQ(rows.track(i).location(), sources_[i].location);
    EXPECT_EQ(rows.track(i).fileName(), namePartOf(sources_[i].location));
  }
}

TEST_F(RenamePlanFixture, FoldersInThePatternAreMadeBelowTheFilesOwnAndUndoneWithIt) {
  std::vector<TRenameSource> two(sources_.begin() + 9, sources_.begin() + 10);  // AC/DC
  two.push_back(sources_[25]);                                                  // Zed
  const auto before = listing(dir_.path());
  // Neither source has an album or track. The section "[%album%/]" goes together with its slash,
  // so no empty folder name arises, and $num gives nothing, which leaves the space before the
  // title: "AC-DC/ Back in Black.mp3". The '/' inside "Sub/Dir" becomes '-' and makes no folder.
  auto plan = planRename(patternOf("%artist%/[%album%/]$num(%track%,2) %title%"), two);
  EXPECT_EQ(plan[0].to, dir_.file("AC-DC/ Back in Black.mp3"));
  EXPECT_EQ(plan[1].to, dir_.file("Zed/ Sub-Dir.mp3"));
  const TRenameBatch batch = executeRenamePlan(plan);
  EXPECT_EQ(readFile(dir_.file("AC-DC/ Back in Black.mp3")), "acdc.mp3");
  EXPECT_EQ(undoRenameBatch(batch).notRestored.size(), 0U);
  // The listing includes folders, so this also proves that the undo removed "AC-DC" and "Zed".
  EXPECT_EQ(listing(dir_.path()), before);
}

TEST(RenamePlan, JudgesNamesByTheRulesOfTheFilesFolder) {
  TTempDir dir;
  struct TCase {
    const char* name;
    const char* title;
    S posix;
    S vfat;
  };
  // Each row is judged twice on the same files. "Song" and "song" are two names under posix rules
  // but one under vfat, so both rows collide there; the same goes for the composed and decomposed
  // spellings of "Café". '?' and the tab are not allowed on vfat and are replaced. "SIX" differs
  // from six.mp3 in case only, but that name belongs to the row's own file and so counts as free.
  const TCase cases[] = {
      {"1.mp3", "Song", S::rename, S::collision},  // vfat: one name with "song"
      {"2.mp3", "song", S::rename, S::collision},
      {"3.mp3", "Caf\xC3\xA9", S::rename, S::collision},  // NFC and NFD are one name there
      {"4.mp3", "Cafe\xCC\x81", S::rename, S::collision},
      {"5.mp3", "What?", S::rename, S::sanitised},
      {"6.mp3", "Seis", S::rename, S::rename},
      {"six.mp3", "SIX", S::rename, S::rename},  // vfat: a case-only rename of its own file
      {"8.mp3", "Tab\tIn", S::rename, S::sanitised},
  };
  std::vector<TRenameSource> sources;
  for (const TCase& c : cases) {
    writeFile(dir.file(c.name), c.name);
    TRenameSource source{dir.file(c.name), {}};
    source.tags.Title = c.title;
    sources.push_back(source);
  }
  const TRenamePattern pattern = patternOf("%title%");
  const auto posix = planRename(pattern, sources);
  // The third argument supplies the rules for a folder in place of those found for it, so vfat can
  // be tested without a FAT volume.
  const auto vfat = planRename(
      pattern, sources, [](const std::string&) { return targetRulesFor(TNameTarget::vfat); });
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(cases[i].name);
    EXPECT_EQ(renameStatusName(posix[i].status), renameStatusName(cases[i].posix));
    EXPECT_EQ(renameStatusName(vfat[i].status), renameStatusName(cases[i].vfat));
  }
  EXPECT_EQ(vfat[4].to, dir.file("What_.mp3"));
  EXPECT_EQ(vfat[6].to, dir.file("SIX.mp3"));
}

// Many names wanted in one folder let the plan read the folder once; one far bigger than the
// batch is not read whole, and a name held there is found all the same. The held names are
// made first, so that a folder listing newest first (tmpfs) gives them last.
TEST(RenamePlan, ANameHeldInAFolderTooBigToReadWholeIsFoundAllTheSame) {
  TTempDir dir;
  std::vector<TRenameSource> sources;
  // These files hold the names the batch will ask for: the title "t7" on s7.mp3 gives t7.mp3,
  // since the extension comes from the source.
  for (int i = 0; i < 20; ++i) writeFile(dir.file("t" + std::to_string(i) + ".mp3"), "outside");
  // With these the folder has 2040 entries against a batch of 20, the imbalance this test depends
  // on. Lowering the count could let the plan read the folder whole and leave the other path
  // untested.
  for (int i = 0; i < 2000; ++i) writeFile(dir.file("other" + std::to_string(i)), "");
  for (int i = 0; i < 20; ++i) {
    const std::string name = dir.file("s" + std::to_string(i) + ".mp3");
    writeFile(name, "in the batch");
    sources.push_back({name, {}});
    sources.back().tags.Title = "t" + std::to_string(i);
  }
  for (const TPlannedRename& planned : planRename(patternOf("%title%"), sources))
    EXPECT_EQ(renameStatusName(planned.status), "exists") << planned.from;
}

}  // namespace
}  // namespace tunevine
