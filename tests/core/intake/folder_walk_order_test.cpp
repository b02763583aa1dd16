// Which files the walk takes and in what order, in the modern and the historic mode.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/intake/folder_walk.h"
#include "core/intake/folder_walk_listing.h"
#include "folder_walk_fixture.h"

namespace tunevine {
namespace {

using testing::locationsOf;
using testing::makeFolder;
using testing::writeFile;

class FolderWalkOrder : public testing::FolderWalkTest {
 protected:
  void SetUp() override {
    testing::FolderWalkTest::SetUp();
    // Made in an order the system's listing need not keep.
    for (const char* name : {"10.mp3", "c.txt", "B.WAV", "2.mp3", "a.flac", "01.mp3"})
      writeFile(file(name), "not audio");
    makeFolder(file("Sub2"));
    makeFolder(file("sub"));
    writeFile(file("Sub2/x.opus"), "");
    writeFile(file("sub/1.ogg"), "");
    writeFile(file("sub/track.MP3"), "");
  }
};

TEST_F(FolderWalkOrder, ModernTakesEveryAudioNameInNaturalOrder) {
  TDocument rows;
  const TScanResult result = scanfolder(root(), rows, TRulesMode::modern);
  const std::vector<std::string> expected = {
      file("01.mp3"), file("2.mp3"),     file("10.mp3"),        file("a.flac"),
      file("B.WAV"),  file("sub/1.ogg"), file("sub/track.MP3"), file("Sub2/x.opus")};
  EXPECT_EQ(locationsOf(rows), expected);
  EXPECT_EQ(result.filesAdded, expected.size());
  EXPECT_EQ(rows.track(0).field(TField::id), "");  // no tag in it
}

TEST_F(FolderWalkOrder, HistoricTakesMp3WmaWavCaseForCaseInListingOrder) {
  TDocument rows;
  scanfolder(root(), rows, TRulesMode::historic);
  std::vector<std::string> expected;
  for (const std::string& name : listfolder(root())) {
    if (name == "sub" || name == "Sub2") continue;  // nothing in them is taken
    if (name.size() > 4 && name.substr(name.size() - 4) == ".mp3") expected.push_back(file(name));
  }
  EXPECT_EQ(locationsOf(rows), expected);
  ASSERT_EQ(rows.count(), 3u);
  EXPECT_EQ(rows.track(0).field(TField::id), "not");  // the block's first three bytes
}

}  // namespace
}  // namespace tunevine
