/*
 * Holds fileExists and folderExists against real files, folders and symbolic links that each test
 * makes in a temporary folder of its own. Links are followed, so the target decides the answer,
 * and a link to nothing counts as neither. The two tests mirror each other: what one question
 * accepts, the other refuses.
 */
#include "core/files/file_exists.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include "support/temp_dir.h"

namespace tunevine {
namespace {

using testing::TTempDir;

TEST(FileExists, OnlyOrdinaryFilesExist) {
  TTempDir dir;
  testing::writeFile(dir.file("a.mp3"), "x");
  testing::makeFolder(dir.file("folder.mp3"));
  ASSERT_EQ(::symlink(dir.file("a.mp3").c_str(), dir.file("link.mp3").c_str()), 0);
  ASSERT_EQ(::symlink(dir.file("gone.mp3").c_str(), dir.file("dangling.mp3").c_str()), 0);

  EXPECT_TRUE(fileExists(dir.file("a.mp3")));
  EXPECT_TRUE(fileExists(dir.file("link.mp3")));
  EXPECT_FALSE(fileExists(dir.file("folder.mp3")));
  EXPECT_FALSE(fileExists(dir.file("dangling.mp3")));
  EXPECT_FALSE(fileExists(dir.file("missing.mp3")));
  EXPECT_FALSE(fileExists(""));
  // The NUL goes in as a one-character string so that it stays in the path. Cut at the NUL, as a C
  // string is, the path would name the existing a.mp3 and the answer would wrongly be true.
  EXPECT_FALSE(fileExists(dir.file("a.mp3") + std::string(1, '\0') + "tail"));
  EXPECT_FALSE(fileExists(dir.file("a.mp3/inside")));
}

TEST(FileExists, OnlyFoldersAreFolders) {
  TTempDir dir;
  testing::writeFile(dir.file("a.mp3"), "x");
  testing::makeFolder(dir.file("music"));
  ASSERT_EQ(::symlink(dir.file("music").c_str(), dir.file("linked").c_str()), 0);
  ASSERT_EQ(::symlink(dir.file("gone").c_str(), dir.file("dangling").c_str()), 0);

  EXPECT_TRUE(folderExists(dir.file("music")));
  EXPECT_TRUE(folderExists(dir.file("linked")));
  EXPECT_FALSE(folderExists(dir.file("a.mp3")));
  EXPECT_FALSE(folderExists(dir.file("dangling")));
  EXPECT_FALSE(folderExists(dir.file("missing")));
  EXPECT_FALSE(folderExists(""));
  EXPECT_FALSE(folderExists(dir.file("music") + std::string(1, '\0') + "tail"));
}

}  // namespace
}  // namespace tunevine
