#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <filesystem>
#include <functional>
#include <iostream>
#include <string>

#include "core/app/system_error.h"
#include "core/intake/folder_walk.h"
#include "folder_walk_fixture.h"

namespace tunevine {
namespace {

namespace fs = std::filesystem;
using testing::FolderWalkTest;
using testing::locationsOf;
using testing::makeFolder;
using testing::runUnprivileged;
using testing::writeFile;

bool contains(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

// Runs the walk where it must fail; the child's verdict comes back through its exit status,
// the reason why on stderr.
bool failsWith(const std::string& folder, TDocument& rows, std::string& message) {
  try {
    scanfolder(folder, rows, TRulesMode::historic);
  } catch (const TSystemError& error) {
    message = error.what();
    return true;
  }
  return false;
}

TEST_F(FolderWalkTest, MissingChosenFolderOrAFileFailsWithoutMovingTheCurrentFolder) {
  writeFile(file("song.mp3"), "x");
  struct TCase {
    std::string chosen;
    const char* reason;
  };
  const TCase cases[] = {
      {file("missing"), "No such file or directory"},
      {file("song.mp3"), "Not a directory"},
      {"", "No such file or directory"},
  };
  ASSERT_EQ(::chdir(root().c_str()), 0);
  for (const TCase& c : cases) {
    TDocument rows;
    std::string message;
    ASSERT_TRUE(failsWith(c.chosen, rows, message)) << c.chosen;
    EXPECT_TRUE(contains(message, "\"" + c.chosen + "\"")) << message;
    EXPECT_TRUE(contains(message, c.reason)) << message;
    EXPECT_TRUE(rows.empty());
    EXPECT_EQ(testing::currentFolder(), root());
  }
}

TEST_F(FolderWalkTest, FolderThatMayNotBeEnteredStopsTheWalkWithTheRowsBefore) {
  // Only the folder "locked" can stop the walk; whatever the listing order, the rows before
  // it are those of the chosen folder's files listed ahead of it, and they stay.
  makeFolder(file("top/locked"));
  writeFile(file("top/locked/inner.mp3"), "x");
  for (const char* name : {"top/a.mp3", "top/b.mp3", "top/c.mp3"}) writeFile(file(name), "x");
  for (mode_t mode : {0000, 0444, 0666}) {  // no right to pass through, for anyone
    ASSERT_EQ(::chmod(file("top/locked").c_str(), mode), 0);
    const std::string top = file("top");
    const std::string locked = file("top/locked");
    const std::string here = testing::currentFolder();
    const bool ok = runUnprivileged([&] {
      TDocument rows;
      std::string message;
      const bool failed = failsWith(top, rows, message);
      std::size_t before = 0;
      for (const auto& entry : fs::directory_iterator(top)) {
        if (entry.path() == locked) break;
        ++before;
      }
      const bool good = failed && contains(message, "\"" + locked + "\"") &&
                        contains(message, "Permission denied") && rows.count() == before &&
                        testing::currentFolder() == here;
      if (!good) std::cerr << "mode " << mode << ": " << message << ", " << rows.count() << "\n";
      return good;
    });
    EXPECT_TRUE(ok) << "mode " << std::oct << mode;
  }
}

// A folder that may be entered but not listed gives an empty listing: it adds nothing, and
// the walk goes on past it to the end.
TEST_F(FolderWalkTest, FolderThatMayBeEnteredButNotListedAddsNothing) {
  makeFolder(file("top/hidden/deeper"));
  writeFile(file("top/hidden/inner.mp3"), "x");
  writeFile(file("top/hidden/deeper/inner.mp3"), "x");
  for (const char* name : {"top/a.mp3", "top/z.mp3"}) writeFile(file(name), "x");
  const std::string top = file("top");
  const std::string here = testing::currentFolder();
  for (mode_t mode : {0111, 0333}) {  // anyone may pass through, no one may list
    ASSERT_EQ(::chmod(file("top/hidden").c_str(), mode), 0);
    const bool ok = runUnprivileged([&] {
      TDocument rows;
      std::string message;
      if (failsWith(top, rows, message)) {
        std::cerr << message << "\n";
        return false;
      }
      std::vector<std::string> locations = locationsOf(rows);
      std::sort(locations.begin(), locations.end());
      return locations == std::vector<std::string>{top + "/a.mp3", top + "/z.mp3"} &&
             testing::currentFolder() == here;
    });
    EXPECT_TRUE(ok) << "mode " << std::oct << mode;
  }
}

TEST_F(FolderWalkTest, ChosenFolderThatMayNotBeEnteredChangesNothing) {
  makeFolder(file("locked"));
  writeFile(file("locked/a.mp3"), "x");
  ASSERT_EQ(::chmod(file("locked").c_str(), 0), 0);
  const std::string locked = file("locked");
  const std::string start = root();
  EXPECT_TRUE(runUnprivileged([&] {
    if (::chdir(start.c_str()) != 0) return false;
    TDocument rows;
    std::string message;
    return failsWith(locked, rows, message) && rows.empty() &&
           contains(message, "Permission denied") && testing::currentFolder() == start;
  }));
}

TEST_F(FolderWalkTest, UnreadableFileStopsTheWalkAfterItsRowIsCompleted) {
  writeFile(file("a.mp3"), testing::tagBlock("Title", "Artist", "", "", "", 3));
  ASSERT_EQ(::chmod(file("a.mp3").c_str(), 0), 0);
  const std::string path = file("a.mp3");
  const std::string chosen = root();
  const std::string here = testing::currentFolder();
  EXPECT_TRUE(runUnprivileged([&] {
    TDocument rows;
    std::string message;
    if (!failsWith(chosen, rows, message) || rows.count() != 1) return false;
    const TTrack& row = rows.track(0);
    const TFieldTexts expected = {{"a.mp3", "", "", "", "", "", "", "", "Unknown", path}};
    const bool good = row.texts() == expected && row.status() == rsUntouched &&
                      contains(message, "\"" + path + "\"") &&
                      contains(message, "Permission denied") && testing::currentFolder() == here;
    if (!good) std::cerr << message << "\n";
    return good;
  }));
}

// Runs the check in a child process, for a check that lowers the process's limits.
bool inChild(const std::function<bool()>& check) {
  std::cout.flush();
  std::cerr.flush();
  const pid_t child = ::fork();
  if (child == 0) ::_exit(check() ? 0 : 1);
  int status = 0;
  return child > 0 && ::waitpid(child, &status, 0) == child && WIFEXITED(status) &&
         WEXITSTATUS(status) == 0;
}

// Leaves only this many descriptors to be opened beyond those open now.
bool limitDescriptors(int spare) {
  const int lowestFree = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
  if (lowestFree < 0) return false;
  ::close(lowestFree);
  const rlim_t limit = static_cast<rlim_t>(lowestFree + spare);
  struct rlimit now;
  if (::getrlimit(RLIMIT_NOFILE, &now) != 0) return false;
  now.rlim_cur = limit;
  return ::setrlimit(RLIMIT_NOFILE, &now) == 0;
}

// Folders named "d" nested levels deep under base; level 1 is base itself.
std::string nestedPath(const std::string& base, int levels) {
  std::string path = base;
  for (int level = 2; level <= levels; ++level) path += "/d";
  return path;
}

// Made by name from one level to the next: quicker than by whole paths, and not limited by
// their length.
void makeNested(const std::string& base, int levels) {
  makeFolder(base);
  const int here = ::open(".", O_PATH | O_DIRECTORY);
  ASSERT_GE(here, 0);
  ASSERT_EQ(::chdir(base.c_str()), 0);
  for (int level = 2; level <= levels; ++level) {
    ASSERT_EQ(::mkdir("d", 0755), 0);
    ASSERT_EQ(::chdir("d"), 0);
  }
  ASSERT_EQ(::fchdir(here), 0);
  ::close(here);
}

TEST_F(FolderWalkTest, TreeDeeperThanAThousandLevelsStopsAndOneOfAThousandIsWalked) {
  const std::string chosen = file("deep");
  makeNested(chosen, 1001);
  const std::string bottom = nestedPath(chosen, 1000) + "/bottom.mp3";
  writeFile(bottom, "x");

  TDocument rows;
  std::string message;
  ASSERT_TRUE(failsWith(chosen, rows, message));
  EXPECT_TRUE(contains(message, "\"" + nestedPath(chosen, 1001) + "\"")) << message;
  EXPECT_EQ(testing::currentFolder(), saved_);

  // One level less (the same tree, so that it is made only once: folders are slow to make),
  // walked with few descriptors to spare: far fewer than the levels, and than the usual
  // limit of 1,024.
  ASSERT_EQ(::rmdir(nestedPath(chosen, 1001).c_str()), 0);
  EXPECT_TRUE(inChild([&] {
    if (!limitDescriptors(40)) return false;
    TDocument deep;
    std::string failure;
    if (failsWith(chosen, deep, failure)) std::cerr << failure << "\n";
    return failure.empty() && locationsOf(deep) == std::vector<std::string>{bottom};
  }));
  EXPECT_EQ(testing::currentFolder(), saved_);
}

// Only a refused listing is an empty folder; one that cannot be listed for another reason
// (here: no descriptor left) ends the walk with that reason rather than hiding its files.
TEST_F(FolderWalkTest, AListingThatFailsForAnyOtherReasonStopsTheWalkWithIt) {
  makeFolder(file("top/sub"));
  writeFile(file("top/sub/a.mp3"), "x");
  writeFile(file("top/b.mp3"), "x");
  const std::string top = file("top");
  EXPECT_TRUE(inChild([&] {
    if (!limitDescriptors(1)) return false;
    TDocument rows;
    std::string message;
    const bool good = failsWith(top, rows, message) && rows.empty() &&
                      contains(message, "\"" + top + "\"") &&
                      contains(message, "Too many open files");
    if (!good) std::cerr << message << ", " << rows.count() << " rows\n";
    return good;
  }));
}

class LongPathTest : public FolderWalkTest {
 protected:
  static constexpr int kLevels = 30;
  const std::string kName = std::string(200, 'n');

  void TearDown() override {
    // The standard library cannot remove a tree this deep by its full paths: go down by
    // name and take it apart from the bottom.
    if (::chdir(root().c_str()) == 0) removeChain(0);
    FolderWalkTest::TearDown();
  }

  void removeChain(int level) {
    if (level == kLevels) return;
    if (::chdir(kName.c_str()) != 0) return;
    removeChain(level + 1);
    ::unlink("deep.mp3");
    if (::chdir("..") == 0) ::rmdir(kName.c_str());
  }
};

TEST_F(LongPathTest, PathLongerThanTheSystemTakesIsWalkedAndLeftForTheParent) {
  ASSERT_EQ(::chdir(root().c_str()), 0);
  std::string expected = root();
  for (int level = 0; level < kLevels; ++level) {
    ASSERT_EQ(::mkdir(kName.c_str(), 0755), 0);
    ASSERT_EQ(::chdir(kName.c_str()), 0);
    expected += "/" + kName;
  }
  writeFile("deep.mp3", testing::tagBlock("Deep", "", "", "", "", 0));
  expected += "/deep.mp3";
  ASSERT_GT(expected.size(), static_cast<std::size_t>(PATH_MAX));
  ASSERT_EQ(::chdir("/"), 0);

  TDocument rows;
  ASSERT_NO_THROW(scanfolder(root(), rows, TRulesMode::historic));
  ASSERT_EQ(rows.count(), 1u);
  EXPECT_EQ(rows.track(0).location(), expected);
  EXPECT_EQ(rows.track(0).status(), rsUntouched);
  EXPECT_EQ(rows.track(0).field(TField::title), "Deep");
  EXPECT_EQ(testing::currentFolder(), "/");
}

}  // namespace
}  // namespace tunevine
