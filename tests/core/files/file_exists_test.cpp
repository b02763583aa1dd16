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
  EXPECT_FALSE(fileExists(dir.file("a.mp3") + std::string(1, '\0') + "tail"));
  EXPECT_FALSE(fileExists(dir.file("a.mp3/inside")));
}

}  // namespace
}  // namespace tunevine
