/*
 * Runs the scan command through runCli on small trees made on disk and checks its exit status,
 * printed rows, error text and the list written with -o. A printed row is eleven fields parted by
 * tabs, many of them blank here, so each expected line also pins which field a value lands in. The
 * fixture supplies the folder dir_ and the saved current folder, because the command reads
 * relative names from the caller's folder and must leave that folder as it was.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "support/cli_run.h"
#include "support/current_folder_test.h"
#include "support/tag_block.h"
#include "support/temp_dir.h"

namespace tunevine::cli {
namespace {

using tunevine::testing::CliRun;
using tunevine::testing::runCli;
using tunevine::testing::TTempDir;

using ScanCommandTest = tunevine::testing::CurrentFolderTest;
using tunevine::testing::currentFolder;

TEST_F(ScanCommandTest, PrintsTheRowsOfTheWalkAndWritesThemOnRequest) {
  testing::makeFolder(dir_.file("music/sub.zip"));
  testing::makeFolder(dir_.file("music/sub"));
  testing::writeFile(dir_.file("music/sub/a.mp3"),
                     testing::tagBlock("Song", "Band", "", "", "", 8));
  // Neither this file nor notes.txt may show up below: the walk stays out of a folder whose name
  // ends in .zip, and a text file gets no row.
  testing::writeFile(dir_.file("music/sub.zip/hidden.mp3"), "x");
  testing::writeFile(dir_.file("music/notes.txt"), "x");
  const std::string a = dir_.file("music/sub/a.mp3");

  const CliRun run = runCli({"scan", dir_.file("music"), "-o", dir_.file("out.m3u")});
  EXPECT_EQ(run.status, kExitOk);
  EXPECT_EQ(run.err, "");
  EXPECT_EQ(run.out, "rsUntouched\ta.mp3\t\tBand\tSong\tID3v1\t\t\t\tJazz\t" + a + "\n");
  EXPECT_EQ(testing::readFile(dir_.file("out.m3u")),
            "#EXTM3U\r\n#EXTINF:,Band - Song\r\n" + a + "\r\n");
  EXPECT_EQ(currentFolder(), saved_);  // the tool's caller keeps its folder
  // The historic rules show the block's first three bytes as the ID.
  EXPECT_EQ(runCli({"scan", "--historic", dir_.file("music")}).out,
            "rsUntouched\ta.mp3\t\tBand\tSong\tTAG\t\t\t\tJazz\t" + a + "\n");
}

TEST_F(ScanCommandTest, RelativeNamesAreTakenFromTheCallersFolder) {
  testing::makeFolder(dir_.file("music"));
  testing::writeFile(dir_.file("music/a.wav"), "");
  ASSERT_EQ(::chdir(dir_.path().c_str()), 0);
  const CliRun run = runCli({"scan", "music", "-o", "out.m3u"});
  EXPECT_EQ(run.status, kExitOk);
  // The relative name comes back as a full path, and a file without any content still gets its
  // row.
  EXPECT_EQ(run.out, "rsUntouched\ta.wav\t\t\t\t\t\t\t\t\t" + dir_.file("music/a.wav") + "\n");
  EXPECT_TRUE(std::ifstream(dir_.file("out.m3u")).good());
  EXPECT_EQ(currentFolder(), dir_.path());
}

TEST_F(ScanCommandTest, FailurePrintsTheRowsSoFarAndTheReasonAndWritesNothing) {
  const CliRun missing = runCli({"scan", dir_.file("missing"), "-o", dir_.file("out.m3u")});
  EXPECT_EQ(missing.status, kExitFailure);
  EXPECT_EQ(missing.out, "");
  EXPECT_NE(missing.err.find("\"" + dir_.file("missing") + "\""), std::string::npos);
  EXPECT_NE(missing.err.find("No such file or directory"), std::string::npos);
  EXPECT_FALSE(std::ifstream(dir_.file("out.m3u")).good());

  testing::makeFolder(dir_.file("music"));
  testing::writeFile(dir_.file("music/locked.mp3"), "x");
  // Root can read a file of mode 0, so the run that must fail on it goes through runUnprivileged.
  ASSERT_EQ(::chmod(dir_.file("music/locked.mp3").c_str(), 0), 0);
  const std::string music = dir_.file("music");
  const std::string out = dir_.file("out.m3u");
  const std::string locked = dir_.file("music/locked.mp3");
  EXPECT_TRUE(testing::runUnprivileged([&] {
    const CliRun run = runCli({"scan", "--historic", music, "-o", out});
    // The file that cannot be opened keeps its row, with Unknown in the field where Jazz stood
    // above, but the run fails and leaves no list behind.
    return run.status == kExitFailure &&
           run.out == "rsUntouched\tlocked.mp3\t\t\t\t\t\t\t\tUnknown\t" + locked + "\n" &&
           run.err == "Cannot open file \"" + locked + "\". Permission denied\n" &&
           !std::ifstream(out).good();
  }));
}

TEST_F(ScanCommandTest, WordsItCannotTakeAreUsageErrors) {
  // In order: no folder, two folders, an unknown option, and -o without its file name.
  const std::vector<std::vector<std::string>> cases = {
      {"scan"},
      {"scan", "a", "b"},
      {"scan", "a", "--deep"},
      {"scan", "a", "-o"},
  };
  for (const auto& args : cases) {
    const CliRun run = runCli(args);
    EXPECT_EQ(run.status, kExitUsage) << args.size();
    EXPECT_NE(run.err.find("usage: tunevine-cli scan"), std::string::npos);
    EXPECT_EQ(run.out, "");
  }
}

}  // namespace
}  // namespace tunevine::cli
