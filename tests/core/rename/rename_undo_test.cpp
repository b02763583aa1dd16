/*
 * Renames real files in a temporary folder, undoes the batch, and compares the disk with what it
 * held before. executeRenames gives back the batch that undoRenameBatch later takes, and
 * followRenamedFiles carries the moves of either direction into the track list, so disk and list
 * are checked together. One test expects a complete return; the other disturbs the renamed files
 * in between and expects that nothing moves back.
 */
#include "core/rename/rename_undo.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <map>

#include "core/rename/rename_batch.h"
#include "support/temp_dir.h"
#include "support/track_edits.h"

namespace tunevine {
namespace {

using testing::readFile;
using testing::TTempDir;
using testing::writeFile;

// Keys are paths relative to the folder with a leading slash, such as "/a2". Folders get an entry
// too, so an empty folder left behind after an undo makes two listings differ.
std::map<std::string, std::string> listing(const std::string& folder) {
  std::map<std::string, std::string> files;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
    files[entry.path().string().substr(folder.size())] =
        entry.is_directory() ? "<folder>" : readFile(entry.path().string());
  }
  return files;
}

TDocument rowsOf(const std::vector<std::string>& locations) {
  TDocument rows;
  for (const std::string& location : locations) {
    TFieldTexts items{};
    items[TField::location] = location;
    rows.append(TTrack(testing::named(namePartOf(location), items), rsUntouched));
  }
  return rows;
}

// A thousand files: pairs that swap names, three-name cycles, and files sent into folders
// the batch makes.
TEST(UndoRenameBatch, AThousandRenamesUndoneGiveTheFolderAndTheListBack) {
  TTempDir dir;
  std::vector<std::string> locations;
  std::vector<TRenameMove> moves;
  for (int i = 0; i < 1000; ++i) {
    const std::string name = "f" + std::to_string(i) + ".mp3";
    // Each file holds its own first name, so its content still tells where it came from after the
    // moves.
    writeFile(dir.file(name), name);
    locations.push_back(dir.file(name));
  }
  for (int i = 0; i < 1000; ++i) {
    // Below 400, 0 goes to 1 and 1 to 0. From 400 to 699, 400 goes to 401, 401 to 402 and 402 back
    // to 400. None of these target names is free at the start, so a plain one-by-one rename would
    // overwrite files.
    int target = i;
    if (i < 400)
      target = i % 2 == 0 ? i + 1 : i - 1;  // swaps
    else if (i < 700)
      target = 400 + (i - 400 + 1) % 3 + (i - 400) / 3 * 3;  // 3-cycles
    const std::string to =
        i < 700 ? locations[target]
                : dir.file("d" + std::to_string(i % 7) + "/g" + std::to_string(i) + ".mp3");
    moves.push_back({locations[i], to});
  }
  const auto before = listing(dir.path());
  TDocument rows = rowsOf(locations);

  const TRenameExecution done = executeRenames(moves);
  for (const TMoveOutcome& outcome : done.outcomes)
    ASSERT_EQ(outcome.result, TMoveResult::done) << outcome.reason;
  followRenamedFiles(rows, movesOf(done.batch));
  EXPECT_EQ(readFile(dir.file("f1.mp3")), "f0.mp3");
  EXPECT_EQ(readFile(dir.file("f401.mp3")), "f400.mp3");
  EXPECT_EQ(rows.track(0).location(), dir.file("f1.mp3"));
  EXPECT_EQ(rows.track(999).fileName(), "g999.mp3");
  EXPECT_NE(listing(dir.path()), before);

  const TUndoResult undone = undoRenameBatch(done.batch);
  EXPECT_TRUE(undone.notRestored.empty());
  EXPECT_EQ(undone.restored.size(), 1000U);
  followRenamedFiles(rows, undone.restored);
  EXPECT_EQ(listing(dir.path()), before);
  for (std::size_t i = 0; i < locations.size(); ++i) {
    ASSERT_EQ(rows.track(i).location(), locations[i]);
    ASSERT_EQ(rows.track(i).fileName(), namePartOf(locations[i]));
  }
}

TEST(UndoRenameBatch, AFileChangedOrGoneSinceOrWhoseNameIsTakenStaysAndIsNamed) {
  TTempDir dir;
  std::vector<TRenameMove> moves;
  for (const char* name : {"a", "b", "c", "d", "e"}) {
    writeFile(dir.file(name), name);
    moves.push_back({dir.file(name), dir.file(std::string(name) + "2")});
  }
  const TRenameExecution done = executeRenames(moves);
  // Another file of the same size and time in its place: only the inode tells.
  struct stat renamed;
  ASSERT_EQ(::lstat(dir.file("e2").c_str(), &renamed), 0);
  writeFile(dir.file("other"), "E");
  // The size already agrees, "e" and "E" being one byte each; with both times copied from e2 as
  // well, neither tells the files apart.
  const struct timespec same[2] = {renamed.st_atim, renamed.st_mtim};
  ASSERT_EQ(::utimensat(AT_FDCWD, dir.file("other").c_str(), same, 0), 0);
  std::filesystem::rename(dir.file("other"), dir.file("e2"));
  writeFile(dir.file("a2"), "a, longer now");  // a new size
  struct timespec times[2] = {{0, UTIME_OMIT}, {1000, 0}};
  ASSERT_EQ(::utimensat(AT_FDCWD, dir.file("b2").c_str(), times, 0), 0);  // same size, new time
  std::filesystem::remove(dir.file("c2"));
  writeFile(dir.file("d"), "new d");  // the old name is taken again

  const TUndoResult undone = undoRenameBatch(done.batch);
  EXPECT_TRUE(undone.restored.empty());
  ASSERT_EQ(undone.notRestored.size(), 5U);
  // The messages come in the order a, b, c, e, d: the files found changed or gone are named before
  // the one whose old name is taken, so these indexes do not follow the order of the moves.
  EXPECT_NE(undone.notRestored[0].find("\"" + dir.file("a2") + "\" was changed"), std::string::npos)
      << undone.notRestored[0];
  EXPECT_NE(undone.notRestored[1].find(dir.file("b2")), std::string::npos);
  EXPECT_NE(undone.notRestored[2].find("\"" + dir.file("c2") + "\" is not there any more"),
            std::string::npos);
  EXPECT_NE(undone.notRestored[3].find("\"" + dir.file("e2") + "\" was changed"), std::string::npos)
      << undone.notRestored[3];
  EXPECT_NE(undone.notRestored[4].find(dir.file("d")), std::string::npos) << undone.notRestored[4];
  const std::map<std::string, std::string> expected = {
      {"/a2", "a, longer now"}, {"/b2", "b"}, {"/d", "new d"}, {"/d2", "d"}, {"/e2", "E"}};
  EXPECT_EQ(listing(dir.path()), expected);
}

}  // namespace
}  // namespace tunevine
