/*
 * Checks the helpers that work on path text, and listfolder, which reads a real folder. The text
 * cases are tables of input and expected result and need nothing on disk, but a relative path
 * depends on the current folder, so that test first changes into its temporary one. The listing is
 * compared with a separate readdir loop.
 */
#include "core/intake/folder_walk_path.h"

#include <dirent.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/app/system_error.h"
#include "core/intake/folder_walk_listing.h"
#include "folder_walk_fixture.h"

namespace tunevine {
namespace {

using testing::FolderWalkTest;

// A name whose only dot comes first is all extension, and a final dot is an extension by itself.
TEST(FolderWalkPath, ExtensionIsTheTextFromTheLastDot) {
  const std::pair<const char*, const char*> cases[] = {
      {"a.mp3", ".mp3"}, {"song.mp3.bak", ".bak"},
      {"noext", ""},     {".hidden", ".hidden"},
      {"x.", "."},       {"", ""},
      {"a.b.c", ".c"},
  };
  for (const auto& [name, extension] : cases) EXPECT_EQ(extensionOf(name), extension) << name;
}

// A ".." at the root stays there: in "/a/b/../../.." the first two reach "/" and the third changes
// nothing.
TEST(FolderWalkPath, AbsolutePathsAreCleanedLogically) {
  const std::pair<const char*, const char*> cases[] = {
      {"/", "/"},
      {"/music", "/music"},
      {"/music/", "/music"},
      {"//music///a//", "/music/a"},
      {"/music/./a/.", "/music/a"},
      {"/music/a/../b", "/music/b"},
      {"/../..", "/"},
      {"/a/b/../../..", "/"},
  };
  for (const auto& [given, logical] : cases) EXPECT_EQ(logicalFolderPath(given), logical) << given;
}

TEST_F(FolderWalkTest, RelativePathsAreTakenFromTheCurrentFolder) {
  ASSERT_EQ(::chdir(root().c_str()), 0);
  EXPECT_EQ(logicalFolderPath("music"), root() + "/music");
  EXPECT_EQ(logicalFolderPath("."), root());
  EXPECT_EQ(logicalFolderPath("./a/../b/"), root() + "/b");
  // An empty path is an error; it does not stand for the current folder as "." does.
  EXPECT_THROW(logicalFolderPath(""), TSystemError);
}

TEST(FolderWalkPath, ParentDropsTheLastComponentAndTheRootIsItsOwnParent) {
  const std::pair<const char*, const char*> cases[] = {
      {"/music/a/b", "/music/a"}, {"/music", "/"}, {"/", "/"}};
  for (const auto& [path, parent] : cases) EXPECT_EQ(logicalParentOf(path), parent) << path;
}

TEST_F(FolderWalkTest, ListfolderGivesEveryEntryButTheDotsInListingOrder) {
  for (const char* name : {"b.mp3", ".hidden", "a", "c.txt"}) testing::writeFile(file(name), "");
  testing::makeFolder(file("sub"));

  std::vector<std::string> expected;
  DIR* folder = ::opendir(root().c_str());
  ASSERT_NE(folder, nullptr);
  while (const dirent* entry = ::readdir(folder)) {
    const std::string name = entry->d_name;
    if (name != "." && name != "..") expected.push_back(name);
  }
  ::closedir(folder);

  // Neither side is sorted, so this checks the order as well as the names.
  EXPECT_EQ(listfolder(root()), expected);
  EXPECT_EQ(expected.size(), 5u);
  EXPECT_TRUE(listfolder(file("sub")).empty());
  // A missing folder or a plain file throws, whereas an empty folder gives an empty list.
  EXPECT_THROW(listfolder(file("missing")), TSystemError);
  EXPECT_THROW(listfolder(file("b.mp3")), TSystemError);
}

}  // namespace
}  // namespace tunevine
