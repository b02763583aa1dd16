/*
 * Runs the rename command on real tagged files and checks the plan it prints, the exit status and
 * what has happened on disk. The fixture writes three tracks and a list that also names a fourth,
 * missing one; each test then picks a pattern that brings out certain statuses. A plan line holds
 * the old path, the new path and a status. Dry runs must leave the files alone, while a real run
 * renames what it can and writes the resulting paths to the -o list.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/cli_run.h"
#include "support/tag_block.h"
#include "support/temp_dir.h"

namespace tunevine::cli {
namespace {

using tunevine::testing::CliRun;
using tunevine::testing::readFile;
using tunevine::testing::runCli;
using tunevine::testing::tagBlock;
using tunevine::testing::TTempDir;
using tunevine::testing::writeFile;

// A file of a few bytes and an ID3v1.1 block (track number in the comment's last byte).
void writeTagged(const std::string& path, std::string_view artist, std::string_view title,
                 unsigned char track) {
  // ID3v1.1 marks a track number by a zero in the comment's byte 28 and the number in byte 29.
  // Filling with zeros provides the marker: track 3 gives bytes 0 and 3. The title in the leading
  // text lets a test recognise the file after it has been renamed.
  std::string comment(30, '\0');
  comment[29] = static_cast<char>(track);
  writeFile(path, "audio of " + std::string(title) + tagBlock(title, artist, {}, {}, comment));
}

class RenameCommandTest : public ::testing::Test {
 protected:
  // Tracks two and three differ only in their number, so a pattern with %track% keeps them apart
  // and one without it makes them collide. The slash in AC/DC cannot stand in a file name, and
  // gone.mp3 is listed without being written.
  RenameCommandTest() {
    writeTagged(dir_.file("one.mp3"), "AC/DC", "Hells Bells", 1);
    writeTagged(dir_.file("two.mp3"), "AC/DC", "Shoot", 2);
    writeTagged(dir_.file("three.mp3"), "AC/DC", "Shoot", 3);
    writeFile(list_, "#EXTM3U\n" + dir_.file("one.mp3") + "\n" + dir_.file("two.mp3") + "\n" +
                         dir_.file("three.mp3") + "\n" + dir_.file("gone.mp3") + "\n");
  }
  // An empty new name leaves the middle field empty, as for a missing file, instead of turning
  // into the folder's own path.
  std::string planLine(const std::string& from, const std::string& to, const char* status) {
    return dir_.file(from) + "\t" + (to.empty() ? "" : dir_.file(to)) + "\t" + status + "\n";
  }
  // Must stay declared before list_, whose initialiser calls it; members are initialised in the
  // order they are declared.
  TTempDir dir_;
  const std::string list_ = dir_.file("list.m3u");
};

TEST_F(RenameCommandTest, PrintsThePlanAndExecutesItUnlessDry) {
  // Both passes can use the same files because a dry run renames nothing. The missing row does not
  // fail the run.
  for (const bool historic : {false, true}) {
    SCOPED_TRACE(historic ? "historic" : "modern");
    std::vector<std::string> args = {"rename", list_, "--pattern", "$num(%track%,2) %title%",
                                     "--dry-run"};
    if (historic) args.push_back("--historic");
    const CliRun dry = runCli(args);
    EXPECT_EQ(dry.status, kExitOk) << dry.err;
    EXPECT_EQ(dry.out, planLine("one.mp3", "01 Hells Bells.mp3", "rename") +
                           planLine("two.mp3", "02 Shoot.mp3", "rename") +
                           planLine("three.mp3", "03 Shoot.mp3", "rename") +
                           planLine("gone.mp3", "", "missing"));
    EXPECT_TRUE(std::filesystem::exists(dir_.file("one.mp3")));
  }

  // The slash in AC/DC becomes a dash and the row is marked sanitised, but it is still renamed.
  // Both colliding rows keep their old names; neither wins the new one.
  const CliRun run =
      runCli({"rename", list_, "--pattern", "%artist% - %title%", "-o", dir_.file("out.m3u")});
  EXPECT_EQ(run.status, kExitFailure);  // two rows want one name
  EXPECT_EQ(run.out, planLine("one.mp3", "AC-DC - Hells Bells.mp3", "sanitised") +
                         planLine("two.mp3", "AC-DC - Shoot.mp3", "collision") +
                         planLine("three.mp3", "AC-DC - Shoot.mp3", "collision") +
                         planLine("gone.mp3", "", "missing"));
  EXPECT_NE(readFile(dir_.file("AC-DC - Hells Bells.mp3")).find("audio of Hells Bells"),
            std::string::npos);
  EXPECT_TRUE(std::filesystem::exists(dir_.file("two.mp3")));
  // The list follows what really happened: the new path for the renamed track, the old one for a
  // track the collision held back.
  const std::string written = readFile(dir_.file("out.m3u"));
  EXPECT_NE(written.find(dir_.file("AC-DC - Hells Bells.mp3")), std::string::npos) << written;
  EXPECT_EQ(written.find(dir_.file("one.mp3")), std::string::npos) << written;
  EXPECT_NE(written.find(dir_.file("two.mp3")), std::string::npos) << written;
}

TEST_F(RenameCommandTest, APatternThatDoesNotParseRenamesNothingAndSaysWhere) {
  const CliRun run = runCli({"rename", list_, "--pattern", "%artist% - %titel%"});
  EXPECT_EQ(run.status, kExitUsage);
  EXPECT_EQ(run.out, "");
  // Columns count from 1: %artist% fills 1 to 8 and " - " fills 9 to 11, so the unknown field
  // starts at 12.
  EXPECT_NE(run.err.find("column 12: unknown field %titel%"), std::string::npos) << run.err;
  EXPECT_TRUE(std::filesystem::exists(dir_.file("one.mp3")));
  const CliRun missing = runCli({"rename", list_});
  EXPECT_EQ(missing.status, kExitUsage);
  EXPECT_NE(missing.err.find("rename needs --pattern P"), std::string::npos) << missing.err;
}

// The file in the way is not in the list, so no rename in the batch could free its name. Even a
// dry run reports that as a failure, unlike a missing track.
TEST_F(RenameCommandTest, ANameHeldOutsideTheBatchFailsTheRunEvenDry) {
  writeFile(dir_.file("01 Hells Bells.mp3"), "someone else's");
  const CliRun run = runCli({"rename", list_, "--pattern", "$num(%track%,2) %title%", "--dry-run"});
  EXPECT_EQ(run.status, kExitFailure);
  EXPECT_NE(run.out.find(planLine("one.mp3", "01 Hells Bells.mp3", "exists")), std::string::npos)
      << run.out;
  EXPECT_EQ(readFile(dir_.file("01 Hells Bells.mp3")), "someone else's");
}

}  // namespace
}  // namespace tunevine::cli
