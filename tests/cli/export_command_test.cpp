// tunevine-cli export, and the form -o writes a list in (--relative, the form read).
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>

#include "support/cli_run.h"
#include "support/current_folder_test.h"
#include "support/temp_dir.h"

namespace tunevine {
namespace {

using testing::readFile;
using testing::runCli;
using testing::TTempDir;
using testing::writeFile;

TEST(ExportCommand, ExportsReportsAndPrunes) {
  TTempDir dir;
  testing::makeFolder(dir.file("music"));
  testing::makeFolder(dir.file("stick"));
  writeFile(dir.file("music/a: b?.mp3"), "a");
  writeFile(dir.file("music/c.mp3"), "c");
  const std::string list = dir.file("mix.m3u");
  writeFile(list, "#EXTM3U\nmusic/a: b?.mp3\nmusic/gone.mp3\nmusic/c.mp3\n");

  const auto numbered =
      runCli({"export", list, "--to", dir.file("stick"), "--target", "vfat", "--number"});
  EXPECT_EQ(numbered.status, 1) << numbered.err;  // a row was left out
  EXPECT_NE(numbered.err.find("Row 2 left out"), std::string::npos) << numbered.err;
  EXPECT_EQ(readFile(dir.file("stick/mix.m3u8")),
            "#EXTM3U\r\n#EXTINF:, - \r\n001 - a_ b_.mp3\r\n#EXTINF:, - \r\n002 - c.mp3\r\n");
  EXPECT_NE(numbered.out.find("2 copied, 0 unchanged"), std::string::npos) << numbered.out;

  // A shorter list: the copies it no longer names are reported and kept.
  const std::string full = readFile(list);
  writeFile(list, "#EXTM3U\nmusic/c.mp3\n");
  const auto shorter =
      runCli({"export", list, "--to", dir.file("stick"), "--target", "vfat", "--number"});
  EXPECT_EQ(shorter.status, 0) << shorter.err;
  EXPECT_NE(shorter.err.find("kept (--prune removes it): 001 - a_ b_.mp3"), std::string::npos)
      << shorter.err;
  EXPECT_EQ(readFile(dir.file("stick/001 - a_ b_.mp3")), "a");
  EXPECT_EQ(readFile(dir.file("stick/001 - c.mp3")), "c");

  // The full list again, pruning: its copies are there and unchanged, the shorter list's
  // own goes.
  writeFile(list, full);
  const auto pruned = runCli(
      {"export", list, "--to", dir.file("stick"), "--target", "vfat", "--number", "--prune"});
  EXPECT_EQ(pruned.status, 1) << pruned.err;
  EXPECT_NE(pruned.out.find("0 copied, 2 unchanged"), std::string::npos) << pruned.out;
  EXPECT_NE(pruned.err.find("removed: 001 - c.mp3"), std::string::npos) << pruned.err;
  EXPECT_NE(::access(dir.file("stick/001 - c.mp3").c_str(), F_OK), 0);
  EXPECT_EQ(readFile(dir.file("stick/002 - c.mp3")), "c");

  const std::pair<std::vector<std::string>, const char*> wrong[] = {
      {{"export", list}, "needs --to"},
      {{"export", list, "--to", dir.path(), "--target", "ntfs"}, "posix or vfat"},
  };
  for (const auto& [words, message] : wrong) {
    const auto run = runCli(words);
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.err.find(message), std::string::npos) << run.err;
  }
}

TEST(ListOutput, KeepsTheFormReadOrTheOneAsked) {
  TTempDir dir;
  testing::makeFolder(dir.file("music"));
  writeFile(dir.file("music/a.mp3"), "a");
  const std::string list = dir.file("rel.m3u");
  writeFile(list, "music/a.mp3\n");
  ASSERT_EQ(runCli({"sort", list, "--by", "name", "-o", dir.file("out.m3u")}).status, 0);
  EXPECT_EQ(readFile(dir.file("out.m3u")), "#EXTM3U\r\n#EXTINF:, - \r\nmusic/a.mp3\r\n");
  writeFile(list, "#EXTM3U\n" + dir.file("music/a.mp3") + "\n");
  ASSERT_EQ(runCli({"sort", list, "--by", "name", "-o", dir.file("out.m3u")}).status, 0);
  EXPECT_EQ(readFile(dir.file("out.m3u")),
            "#EXTM3U\r\n#EXTINF:, - \r\n" + dir.file("music/a.mp3") + "\r\n");
  ASSERT_EQ(runCli({"sort", "--relative", list, "--by", "name", "-o", dir.file("out.pls")}).status,
            0);
  EXPECT_NE(readFile(dir.file("out.pls")).find("File1=music/a.mp3\n"), std::string::npos);
  // The historic rules read a list without its header as no list.
  EXPECT_EQ(runCli({"read", "--historic", dir.file("out.pls")}).status, 0);
  writeFile(list, "music/a.mp3\n");
  EXPECT_EQ(runCli({"read", "--historic", list}).status, 1);
}

using ListOutputInAFolder = testing::CurrentFolderTest;

// An output named without a folder lies in the current one, and its relative paths go from
// there; standard output has no folder, so its paths stay absolute unless --relative asks
// for them from the current folder.
TEST_F(ListOutputInAFolder, RelativePathsGoFromTheOutputsOwnFolder) {
  testing::makeFolder(dir_.file("music"));
  testing::makeFolder(dir_.file("lists"));
  writeFile(dir_.file("music/a.mp3"), "a");
  writeFile(dir_.file("rel.m3u"), "music/a.mp3\n");
  ASSERT_EQ(::chdir(dir_.path().c_str()), 0);
  const std::string entry = "#EXTM3U\r\n#EXTINF:, - \r\n";
  const std::pair<std::vector<std::string>, std::string> cases[] = {
      {{"read", "rel.m3u", "-o", "out.m3u"}, entry + "music/a.mp3\r\n"},
      {{"read", "rel.m3u", "-o", "lists/out.m3u"}, entry + "../music/a.mp3\r\n"},
      {{"read", "rel.m3u", "-o", "-"}, entry + dir_.file("music/a.mp3") + "\r\n"},
      {{"read", "--relative", "rel.m3u", "-o", "-"}, entry + "music/a.mp3\r\n"},
  };
  for (const auto& [words, text] : cases) {
    SCOPED_TRACE(words.back());
    const auto run = runCli(words);
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(words.back() == "-" ? run.out : readFile(dir_.file(words.back())), text);
  }
}

}  // namespace
}  // namespace tunevine
