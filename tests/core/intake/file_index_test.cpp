/*
 * Builds small folder trees, runs indexFolders over them and checks which files the resulting
 * index holds, along with its folder count, its skipped folders and its stopped flag. Paths are
 * sorted before they are compared, because the order in which a system lists a folder is not
 * fixed. The lookup test needs no tree: it fills a TFileIndex by hand, folders first, then files,
 * then finish, and only then searches by name. Failures to open a chosen folder must throw, while
 * an unreadable folder further down is merely noted and the walk goes on.
 */
#include "core/intake/file_index.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "core/app/system_error.h"
#include "support/current_folder_test.h"

namespace tunevine {
namespace {

namespace fs = std::filesystem;
using testing::CurrentFolderTest;
using testing::makeFolder;
using testing::runUnprivileged;
using testing::writeFile;

// File ids run from 0 to fileCount() - 1, so counting up reaches every file. Sorting makes the
// result independent of the order in which files were added.
std::vector<std::string> pathsIn(const TFileIndex& index) {
  std::vector<std::string> paths;
  for (TFileIndex::TFileId file = 0; file < index.fileCount(); ++file) {
    paths.push_back(index.pathOf(file));
  }
  std::sort(paths.begin(), paths.end());
  return paths;
}

class FileIndexTest : public CurrentFolderTest {
 protected:
  std::string file(std::string_view name) const { return dir_.file(name); }
};

TEST_F(FileIndexTest, IndexesEveryOrdinaryFileOnceAndNeverGoesRoundALink) {
  makeFolder(file("music"));
  makeFolder(file("music/a"));
  makeFolder(file("music/a/deep"));
  makeFolder(file("other"));
  writeFile(file("music/top.mp3"), "x");
  writeFile(file("music/a/.hidden.wav"), "x");
  writeFile(file("music/a/deep/cover.jpg"), "x");
  writeFile(file("other/o.mp3"), "x");
  fs::create_directory_symlink("..", file("music/a/up"));             // back up the tree
  fs::create_directory_symlink(file("other"), file("music/linked"));  // into a second tree
  fs::create_symlink(file("other/o.mp3"), file("music/alias.mp3"));   // a link to a file
  fs::create_symlink(file("gone.mp3"), file("music/dangling.mp3"));
  // The index takes names of any extension, such as cover.jpg, so it is the kind of entry, not the
  // name, that must keep this pipe out.
  ASSERT_EQ(::mkfifo(file("music/pipe.mp3").c_str(), 0600), 0);

  std::vector<std::string> progressFolders;
  TIndexHooks hooks;
  // The folder text is copied into a string of its own, so the list can still be examined after
  // the walk has returned.
  hooks.progress = [&](const TIndexProgress& p) { progressFolders.emplace_back(p.folder); };
  // The second tree is chosen too, and reached by the link as well: still listed once.
  const std::vector<std::string> chosen = {file("music"), file("other")};
  const TFileIndex index = indexFolders(chosen, hooks);

  EXPECT_EQ(pathsIn(index),
            (std::vector<std::string>{file("music/a/.hidden.wav"), file("music/a/deep/cover.jpg"),
                                      file("music/alias.mp3"), file("music/linked/o.mp3"),
                                      file("music/top.mp3")}));
  // The four are music, music/a, music/a/deep and music/linked. The link a/up leads back to music
  // and adds none, and "other", already indexed through music/linked, is not counted again when
  // its turn as a chosen folder comes.
  EXPECT_EQ(index.folderCount(), 4u);
  EXPECT_EQ(progressFolders.size(), 4u);
  // Passing over a folder that was already indexed does not count as skipping it.
  EXPECT_TRUE(index.skippedFolders().empty());
  EXPECT_FALSE(index.stopped());
  EXPECT_EQ(testing::currentFolder(), saved_);
}

TEST_F(FileIndexTest, FindsFilesByNameExactlyAndIgnoringCase) {
  TFileIndex index;
  // addFolder returns the number that addFile takes to place a name; pathOf later joins the two,
  // so "Song.mp3" in a becomes "/a/Song.mp3".
  const std::uint32_t a = index.addFolder("/a");
  const std::uint32_t b = index.addFolder("/b");
  index.addFile(a, "Song.mp3");
  index.addFile(b, "song.mp3");
  index.addFile(b, "SONG.MP3");
  index.addFile(a, "other.mp3");
  index.finish();
  const auto paths = [&](const std::vector<TFileIndex::TFileId>& files) {
    std::vector<std::string> out;
    for (auto file : files) out.push_back(index.pathOf(file));
    std::sort(out.begin(), out.end());
    return out;
  };
  EXPECT_EQ(paths(index.filesNamed("song.mp3")), (std::vector<std::string>{"/b/song.mp3"}));
  // The query is in a mixture of cases that none of the stored names has, so it matches only if
  // case is ignored on both sides. In the expected list capitals sort before small letters.
  EXPECT_EQ(paths(index.filesNamedIgnoringCase("sOnG.mp3")),
            (std::vector<std::string>{"/a/Song.mp3", "/b/SONG.MP3", "/b/song.mp3"}));
  // A lookup takes the whole name: "Song" does not find "Song.mp3".
  EXPECT_TRUE(index.filesNamed("Song").empty());
  EXPECT_TRUE(index.filesNamedIgnoringCase("").empty());
}

TEST_F(FileIndexTest, AStopRequestEndsTheWalkAndSaysSo) {
  for (const char* folder : {"t", "t/1", "t/2", "t/3"}) makeFolder(file(folder));
  for (const char* name : {"t/x.mp3", "t/1/a.mp3", "t/2/b.mp3", "t/3/c.mp3"})
    writeFile(file(name), "x");
  int asked = 0;
  TIndexHooks hooks;
  // The first question is answered no and the second yes, so the walk gets some way before it is
  // stopped.
  hooks.stopRequested = [&] { return ++asked > 1; };
  const std::vector<std::string> chosen = {file("t")};
  const TFileIndex index = indexFolders(chosen, hooks);
  EXPECT_TRUE(index.stopped());
  EXPECT_EQ(index.folderCount(), 2u);  // the chosen folder and one subfolder
  // These are x.mp3 and the one file of whichever subfolder came first. Which one that is depends
  // on the listing order, so only the counts are compared.
  EXPECT_EQ(index.fileCount(), 2u);
}

TEST_F(FileIndexTest, AChosenFolderThatCannotBeOpenedFailsNamingIt) {
  writeFile(file("plain.mp3"), "x");
  for (const std::string& chosen : {file("missing"), file("plain.mp3"), std::string()}) {
    // A folder that can be opened stands first, so the message has to name the failing choice and
    // not simply the first. For the empty choice, the text looked for is a bare pair of quotes.
    const std::vector<std::string> folders = {file(""), chosen};
    try {
      indexFolders(folders);
      ADD_FAILURE() << "no failure for " << chosen;
    } catch (const TSystemError& error) {
      EXPECT_NE(std::string(error.what()).find("\"" + chosen + "\""), std::string::npos)
          << error.what();
    }
  }
}

TEST_F(FileIndexTest, FoldersThatMayNotBeReadAreSkippedAndNoted) {
  for (const char* folder : {"t", "t/closed", "t/unlisted", "t/open"}) makeFolder(file(folder));
  for (const char* name : {"t/closed/a.mp3", "t/unlisted/b.mp3", "t/open/c.mp3"}) {
    writeFile(file(name), "x");
  }
  ASSERT_EQ(::chmod(file("t/closed").c_str(), 0000), 0);
  ASSERT_EQ(::chmod(file("t/unlisted").c_str(), 0100), 0);  // may be entered, not listed
  const std::string top = file("t");
  // Permission bits do not hold back a privileged user, so the walk must run without privileges
  // for the two refusals to happen. Only a bool comes back, which is why the details of a mismatch
  // are printed inside.
  const bool ok = runUnprivileged([&] {
    const std::vector<std::string> chosen = {top};
    const TFileIndex index = indexFolders(chosen);
    std::vector<std::string> skipped;
    for (const TSkippedFolder& folder : index.skippedFolders()) {
      skipped.push_back(folder.path + ": " + folder.reason);
    }
    std::sort(skipped.begin(), skipped.end());
    const std::vector<std::string> expected = {top + "/closed: Permission denied",
                                               top + "/unlisted: Permission denied"};
    const bool good =
        pathsIn(index) == std::vector<std::string>{top + "/open/c.mp3"} && skipped == expected;
    if (!good) {
      for (const auto& line : skipped) std::cerr << line << "\n";
    }
    return good;
  });
  ::chmod(file("t/closed").c_str(), 0755);
  ::chmod(file("t/unlisted").c_str(), 0755);
  EXPECT_TRUE(ok);
}

}  // namespace
}  // namespace tunevine
