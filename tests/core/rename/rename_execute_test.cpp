/*
 * Runs executeRenames on real files and checks the result of each move, in the order the moves
 * were given, and then what the folder holds. Files carry contents that tell them apart, so the
 * text found under a name shows which file ended up there. listing turns a folder into a map from
 * name to content, which lets a test compare the whole folder at once. Further tests cover
 * stopping part way, symbolic links and a FAT volume, the last being skipped where none can be
 * mounted.
 */
#include "core/rename/rename_execute.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <map>

#include "core/rename/rename_plan.h"
#include "support/fat_image_mount.h"
#include "support/temp_dir.h"

namespace tunevine {
namespace {

using testing::readFile;
using testing::TTempDir;
using testing::writeFile;

// Looks at the top level only: a subfolder appears as "<folder>" and its contents are not read.
// Since the map holds each entry found, a temporary name left behind by a swap would make the
// comparison fail.
std::map<std::string, std::string> listing(const std::string& folder) {
  std::map<std::string, std::string> files;
  for (const auto& entry : std::filesystem::directory_iterator(folder))
    files[entry.path().filename().string()] =
        entry.is_directory() ? "<folder>" : readFile(entry.path().string());
  return files;
}

// results runs parallel to moves, and after must name everything left in the folder, including the
// outside files.
struct TMoveCase {
  const char* what;
  std::vector<std::pair<const char*, const char*>> moves;  // names in one folder
  std::vector<const char*> outside;                        // files that are no move's own
  std::vector<TMoveResult> results;
  std::map<std::string, std::string> after;  // name: the content it has then
};

// Every file starts holding its own name as content.
TEST(ExecuteRenames, SwapsCyclesAndChainsGoThroughFreeNamesAndNothingOutsideIsReplaced) {
  using R = TMoveResult;
  // In the swap each target is held by the other file, so one must step aside under a free name
  // first; afterwards "a" contains "b". In the chain a to b, b to c, c to d, the last move has to
  // go first to free "c". A failure travels backwards: with b to x blocked by an outside "x", b
  // stays, so a to b fails too. In the last case "x" is a file, so no folder "x" can be made, a
  // stays, and b cannot take its name.
  const TMoveCase cases[] = {
      {"swap", {{"a", "b"}, {"b", "a"}}, {}, {R::done, R::done}, {{"a", "b"}, {"b", "a"}}},
      {"3-cycle",
       {{"a", "b"}, {"b", "c"}, {"c", "a"}},
       {},
       {R::done, R::done, R::done},
       {{"a", "c"}, {"b", "a"}, {"c", "b"}}},
      {"chain in either order",
       {{"a", "b"}, {"b", "c"}, {"c", "d"}},
       {},
       {R::done, R::done, R::done},
       {{"b", "a"}, {"c", "b"}, {"d", "c"}}},
      {"a name outside the moves",
       {{"a", "x"}, {"b", "c"}},
       {"x"},
       {R::failed, R::done},
       {{"a", "a"}, {"x", "x"}, {"c", "b"}}},
      {"waiting on a move that failed",
       {{"a", "b"}, {"b", "x"}},
       {"x"},
       {R::failed, R::failed},
       {{"a", "a"}, {"b", "b"}, {"x", "x"}}},
      {"a missing source", {{"gone", "y"}, {"a", "z"}}, {}, {R::failed, R::done}, {{"z", "a"}}},
      {"a folder on the way", {{"a", "new/deeper/a"}}, {}, {R::done}, {{"new", "<folder>"}}},
      {"a file where a folder should be",
       {{"a", "x/a"}, {"b", "a"}},
       {"x"},
       {R::failed, R::failed},
       {{"a", "a"}, {"b", "b"}, {"x", "x"}}},
  };
  for (const TMoveCase& c : cases) {
    SCOPED_TRACE(c.what);
    TTempDir dir;
    std::vector<TRenameMove> moves;
    for (const auto& [from, to] : c.moves) {
      // The source "gone" is left unwritten to make a move whose file is missing. The string_view
      // is needed because comparing two const char pointers would compare addresses.
      if (std::string_view(from) != "gone") writeFile(dir.file(from), from);
      moves.push_back({dir.file(from), dir.file(to)});
    }
    for (const char* name : c.outside) writeFile(dir.file(name), name);
    const TRenameExecution done = executeRenames(moves);
    // Stops the test on a mismatch, as the loop below indexes both vectors with one counter.
    ASSERT_EQ(done.outcomes.size(), c.results.size());
    for (std::size_t i = 0; i < c.results.size(); ++i) {
      EXPECT_EQ(done.outcomes[i].result, c.results[i]) << i << ": " << done.outcomes[i].reason;
      // A reason is given exactly when the move was not done.
      EXPECT_EQ(done.outcomes[i].reason.empty(), c.results[i] == R::done) << i;
    }
    EXPECT_EQ(listing(dir.path()), c.after);
  }
}

TEST(ExecuteRenames, StopsBetweenMovesAndRecordsWhatTheUndoChecks) {
  TTempDir dir;
  std::vector<TRenameMove> moves;
  for (const char* name : {"a", "b", "c"}) {
    writeFile(dir.file(name), name);
    moves.push_back({dir.file(name), dir.file(std::string(name) + "2")});
  }
  int asked = 0;
  // The callback answers false to the first two questions and true to the third, so the expected
  // results hold only if it is asked once before each move. A stop leaves earlier moves done and
  // marks the rest notTried, not failed.
  const TRenameExecution done = executeRenames(moves, [&] { return ++asked > 2; });
  EXPECT_EQ(done.outcomes[0].result, TMoveResult::done);
  EXPECT_EQ(done.outcomes[1].result, TMoveResult::done);
  EXPECT_EQ(done.outcomes[2].result, TMoveResult::notTried);
  EXPECT_EQ(readFile(dir.file("c")), "c");
  // The batch records only the moves that were done, so "c" is absent and index 1 is "b".
  ASSERT_EQ(done.batch.files.size(), 2U);
  struct stat info;
  ASSERT_EQ(::lstat(dir.file("b2").c_str(), &info), 0);
  EXPECT_EQ(done.batch.files[1].from, dir.file("b"));
  // A rename within one file system keeps device and inode, so the values read from "b2" now must
  // equal those recorded for "b". With the size, one byte here, they let an undo tell whether the
  // name still holds the same file.
  EXPECT_EQ(done.batch.files[1].identity, (TFileIdentity{info.st_dev, info.st_ino}));
  EXPECT_EQ(done.batch.files[1].size, 1);
}

// A link naming its file from its own folder would name nothing from another one: it keeps
// its name there, and says why; within its folder, or naming its file by a whole path, it goes.
TEST(ExecuteRenames, ALinkThatNamesItsFileFromItsFolderStaysInIt) {
  TTempDir dir;
  writeFile(dir.file("song.mp3"), "song");
  // The link stores the text "song.mp3", which is resolved from the folder the link is in. Moved
  // into Artist it would point to Artist/song.mp3, which does not exist.
  std::filesystem::create_symlink("song.mp3", dir.file("relative.mp3"));
  std::filesystem::create_symlink("song.mp3", dir.file("here.mp3"));
  std::filesystem::create_symlink(dir.file("song.mp3"), dir.file("whole.mp3"));
  const std::vector<TRenameMove> moves = {
      {dir.file("relative.mp3"), dir.file("Artist/relative.mp3")},
      {dir.file("here.mp3"), dir.file("renamed here.mp3")},
      {dir.file("whole.mp3"), dir.file("Artist/whole.mp3")},
  };
  const TRenameExecution done = executeRenames(moves);
  EXPECT_EQ(done.outcomes[0].result, TMoveResult::failed);
  EXPECT_NE(done.outcomes[0].reason.find("\"" + dir.file("relative.mp3") + "\""), std::string::npos)
      << done.outcomes[0].reason;
  // Reading goes through the link, so this shows not only that the link is still there but that it
  // still reaches its file.
  EXPECT_EQ(readFile(dir.file("relative.mp3")), "song");
  EXPECT_EQ(done.outcomes[1].result, TMoveResult::done) << done.outcomes[1].reason;
  EXPECT_EQ(readFile(dir.file("renamed here.mp3")), "song");
  EXPECT_EQ(done.outcomes[2].result, TMoveResult::done) << done.outcomes[2].reason;
  EXPECT_EQ(readFile(dir.file("Artist/whole.mp3")), "song");
  EXPECT_FALSE(std::filesystem::exists(dir.file("Artist/relative.mp3")));
}

// Where the folder takes "song" and "Song" as one name, the case-only rename and a swap of
// names that differ in case only still come out spelled as asked.
TEST(ExecuteRenames, OnAFatStickCaseOnlyRenamesAndSwapsComeOutSpelledAsAsked) {
  testing::TFatImageMount fat;
  if (!fat.mounted()) GTEST_SKIP() << fat.whyNot();
  const std::string stick = fat.path();
  writeFile(stick + "/song.mp3", "song");
  writeFile(stick + "/a.mp3", "a");
  writeFile(stick + "/B.mp3", "B");
  // On FAT "b.mp3" and "B.mp3" are one name, as are "A.mp3" and "a.mp3", so the last two moves
  // form a swap although no two paths here are spelled the same.
  const std::vector<TRenameMove> moves = {
      {stick + "/song.mp3", stick + "/Song.mp3"},
      {stick + "/a.mp3", stick + "/b.mp3"},
      {stick + "/B.mp3", stick + "/A.mp3"},
  };
  // The plan finds the stick's rules and takes each name as free for its own file.
  std::vector<TRenameSource> sources;
  for (const char* title : {"Song", "b", "A"}) {
    // The index is the size before this push, so the titles pair with the moves in order: "Song"
    // with song.mp3, "b" with a.mp3, "A" with B.mp3.
    sources.push_back({moves[sources.size()].from, {}});
    sources.back().tags.Title = title;
  }
  const auto parsed = parseRenamePattern("%title%");
  // The plan must be made before the moves run, because it judges the folder as it finds it. It is
  // checked for its statuses only; executeRenames works from the list written by hand.
  const auto plan = planRename(std::get<TRenamePattern>(parsed), sources);
  const TRenameExecution done = executeRenames(moves);
  // The folder is read while the stick is still mounted. The checks after the unmount use only
  // what was collected here and above.
  const auto after = listing(stick);
  EXPECT_TRUE(fat.unmount());
  for (const TPlannedRename& planned : plan) {
    EXPECT_EQ(planned.status, TRenameStatus::rename) << planned.from;
  }
  for (const TMoveOutcome& outcome : done.outcomes)
    EXPECT_EQ(outcome.result, TMoveResult::done) << outcome.reason;
  const std::map<std::string, std::string> expected = {
      {"Song.mp3", "song"}, {"b.mp3", "a"}, {"A.mp3", "B"}};
  // The map compares names by exact case, so "song.mp3" left in place of "Song.mp3" would fail
  // even though FAT treats them as one.
  EXPECT_EQ(after, expected);
}

}  // namespace
}  // namespace tunevine
