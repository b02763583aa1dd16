// tunevine-cli info, and --historic as every command takes it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/cli_run.h"
#include "support/tag_block.h"
#include "support/temp_dir.h"

namespace tunevine::cli {
namespace {

using tunevine::testing::CliRun;
using tunevine::testing::runCli;
using tunevine::testing::TTempDir;

// The two modes differ in two columns here: the tag's kind reads ID3v1 or, with --historic, TAG,
// and the genre of a missing file is empty or, with --historic, Unknown. A missing file still gets
// a row and leaves the status at kExitOk.
TEST(InfoCommand, PrintsTheRowTheAddCommandsMakeInEitherMode) {
  TTempDir dir;
  const std::string a = dir.file("a.MP3");
  // The last argument is the genre's number; 8 comes out as Jazz in the rows below.
  testing::writeFile(a, testing::tagBlock("Song", "Band", "Album", "1999", "Note", 8));
  const std::string missing = dir.file("missing.flac");

  const CliRun modern = runCli({"info", a, missing});
  EXPECT_EQ(modern.status, kExitOk);
  EXPECT_EQ(modern.out, "rsUntouched\ta.MP3\t\tBand\tSong\tID3v1\tAlbum\t1999\tNote\tJazz\t" + a +
                            "\n" + "rsNotFound\tmissing.flac\t\t\t\t\t\t\t\t\t" + missing + "\n");

  const CliRun historic = runCli({"info", "--historic", a, missing});
  EXPECT_EQ(historic.status, kExitOk);
  EXPECT_EQ(historic.out, "rsUntouched\ta.MP3\t\tBand\tSong\tTAG\tAlbum\t1999\tNote\tJazz\t" + a +
                              "\n" + "rsNotFound\tmissing.flac\t\t\t\t\t\t\t\tUnknown\t" + missing +
                              "\n");
}

// Checks only that the option is accepted, not what it changes. The commands run twice over the
// same files, and one may fail for reasons of its own, so any status but kExitUsage passes.
TEST(HistoricOption, EveryCommandTakesIt) {
  TTempDir dir;
  testing::writeFile(dir.file("list.m3u"), "#EXTM3U\n#EXTINF:,A - B\nx.mp3\n");
  testing::writeFile(dir.file("a.mp3"), testing::tagBlock("Song", "Band", "", "", "", 8));
  testing::makeFolder(dir.file("to"));
  const std::string list = dir.file("list.m3u");
  const std::vector<std::vector<std::string>> commands = {
      {"read", list},
      {"tags", dir.file("a.mp3")},
      {"info", dir.file("a.mp3")},
      {"scan", dir.path()},
      {"refresh", list, "--remove", "Deleted files"},
      {"sort", list, "--by", "name"},
      {"fix", list, "--search", dir.path()},
      {"copy", list, "--to", dir.file("to")},
      {"move", list, "--to", dir.file("to")},
  };
  for (const std::vector<std::string>& words : commands) {
    SCOPED_TRACE(words.front());
    std::vector<std::string> historic = words;
    // Directly after the command's name; the second run below puts the option before the name
    // instead.
    historic.insert(historic.begin() + 1, "--historic");
    const CliRun run = runCli(historic);
    EXPECT_NE(run.status, kExitUsage) << run.err;
    // A complaint about the option would name it, so its absence from the error text is checked as
    // well as the status.
    EXPECT_EQ(run.err.find("--historic"), std::string::npos) << run.err;
    std::vector<std::string> first = words;
    first.insert(first.begin(), "--historic");
    EXPECT_NE(runCli(first).status, kExitUsage);
  }
}

TEST(HistoricOption, ChangesWhatScanTakesAndAfterDoubleDashIsAName) {
  TTempDir dir;
  testing::writeFile(dir.file("B.WAV"), "");
  // The same folder is scanned twice: B.WAV is listed without the option and passed over with it.
  // The option stands after the folder here, so its place among the words is free.
  EXPECT_EQ(runCli({"scan", dir.path()}).out,
            "rsUntouched\tB.WAV\t\t\t\t\t\t\t\t\t" + dir.file("B.WAV") + "\n");
  EXPECT_EQ(runCli({"scan", dir.path(), "--historic"}).out, "");
  // After "--" it is a file's name like any other.
  const CliRun named = runCli({"info", "--", "--historic"});
  // No such file exists, so the name comes back in an rsNotFound row. Had it been taken as the
  // option, info would have had no file to report.
  EXPECT_EQ(named.status, kExitOk);
  EXPECT_NE(named.out.find("rsNotFound\t--historic\t"), std::string::npos);
}

}  // namespace
}  // namespace tunevine::cli
