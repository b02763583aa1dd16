/*
 * Checks the refresh command, which removes rows of the named kinds from a list and prints those
 * that remain. Each test starts from the fixture's list of one present and one missing file, so
 * the rows left show which kinds were taken out and when the files were checked. Wrong words must
 * end in a usage error with no rows printed, and the source list must stay as it was.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "support/cli_run.h"
#include "support/temp_dir.h"

namespace tunevine::cli {
namespace {

using tunevine::testing::CliRun;
using tunevine::testing::runCli;
using tunevine::testing::TTempDir;

// A list of two entries: one whose file is there (read as rsUntouched) and one whose file
// is gone (read as rsDeleted).
class RefreshCommandTest : public ::testing::Test {
 protected:
  RefreshCommandTest() {
    testing::writeFile(here_, "x");
    testing::writeFile(list_, "#EXTM3U\r\n" + here_ + "\r\n" + gone_ + "\r\n");
  }
  // The row line of an entry without any tag fields: the name is what follows the last slash, and
  // the nine tabs enclose eight empty columns before the path.
  std::string line(const char* status, const std::string& path) const {
    return std::string(status) + "\t" + path.substr(path.rfind('/') + 1) + "\t\t\t\t\t\t\t\t\t" +
           path + "\n";
  }
  // Members are initialised in the order they are declared, so dir_ must stay ahead of the names
  // built from it. All are ready when the constructor's body writes the files.
  TTempDir dir_;
  const std::string here_ = dir_.file("here.mp3");
  const std::string gone_ = dir_.file("gone.mp3");
  const std::string list_ = dir_.file("list.m3u");
};

TEST_F(RefreshCommandTest, PrintsTheRowsThatRemainForEachCheck) {
  struct TCase {
    std::vector<std::string> words;
    std::string out;
  };
  // A check turns the gone row from rsDeleted into rsNotFound. Done early, it comes before the
  // removal, so "Deleted files" no longer matches that row and "Not found files" does. Without
  // --check it comes after the removal, so the gone row is still removed as deleted, or remains as
  // rsNotFound. With none it stays rsDeleted. A kind named twice is accepted.
  const TCase cases[] = {
      {{"--remove", "Deleted files"}, line("rsUntouched", here_)},
      {{"--remove", "Deleted files", "--check", "late"}, line("rsUntouched", here_)},
      {{"--remove", "Untouched files", "--check", "none"}, line("rsDeleted", gone_)},
      {{"--remove", "Untouched files"}, line("rsNotFound", gone_)},
      {{"--remove", "Deleted files", "--check", "early"},
       line("rsUntouched", here_) + line("rsNotFound", gone_)},
      {{"--remove", "Not found files", "--check", "early"}, line("rsUntouched", here_)},
      {{"--remove", "Removed deleted files", "--remove", "Removed untouched files", "--check",
        "none"},
       line("rsUntouched", here_) + line("rsDeleted", gone_)},
      {{"--remove", "Deleted files", "--remove", "Untouched files", "--remove", "Deleted files"},
       ""},
  };
  for (const TCase& c : cases) {
    std::vector<std::string> args = {"refresh", list_};
    args.insert(args.end(), c.words.begin(), c.words.end());
    const CliRun run = runCli(args);
    EXPECT_EQ(run.status, kExitOk) << run.err;
    EXPECT_EQ(run.out, c.out) << c.words[1];
    EXPECT_EQ(run.err, "");
  }
}

TEST_F(RefreshCommandTest, WritesTheRemainingRowsOnRequestAndLeavesTheListAlone) {
  const std::string before = testing::readFile(list_);
  const CliRun run =
      runCli({"refresh", list_, "--remove", "Deleted files", "-o", dir_.file("out.m3u")});
  EXPECT_EQ(run.status, kExitOk);
  // The written entry has an #EXTINF line with empty fields, though the source list had none.
  EXPECT_EQ(testing::readFile(dir_.file("out.m3u")),
            "#EXTM3U\r\n#EXTINF:, - \r\n" + here_ + "\r\n");
  EXPECT_EQ(testing::readFile(list_), before);
}

TEST_F(RefreshCommandTest, UnreadableListIsAFailure) {
  const CliRun run = runCli({"refresh", dir_.file("missing.m3u"), "--remove", "Deleted files"});
  EXPECT_EQ(run.status, kExitFailure);
  EXPECT_EQ(run.err, "File I/O error.\nCannot open file \"" + dir_.file("missing.m3u") +
                         "\". No such file or directory\n");
  EXPECT_EQ(run.out, "");
}

TEST_F(RefreshCommandTest, WordsItCannotTakeAreUsageErrors) {
  // The kind is matched with its case, so "deleted files" is refused. The list and at least one
  // --remove are required, and --check may be given only once.
  const std::vector<std::vector<std::string>> cases = {
      {"refresh", list_},
      {"refresh", "--remove", "Deleted files"},
      {"refresh", list_, "--remove", "deleted files"},
      {"refresh", list_, "--remove", "Lost files"},
      {"refresh", list_, "--remove"},
      {"refresh", list_, "--remove", "Deleted files", "--check", "sometimes"},
      {"refresh", list_, "--remove", "Deleted files", "--check", "none", "--check", "late"},
      {"refresh", list_, "--remove", "Deleted files", "--force"},
      {"refresh", list_, list_, "--remove", "Deleted files"},
      {"refresh", list_, "--remove", "Deleted files", "-o"},
  };
  for (const auto& args : cases) {
    const CliRun run = runCli(args);
    EXPECT_EQ(run.status, kExitUsage) << args.back();
    EXPECT_NE(run.err.find("usage: tunevine-cli refresh"), std::string::npos) << args.back();
    // The words are refused before any row is printed, even where the list itself could be read.
    EXPECT_EQ(run.out, "");
  }
  // The message quotes the kind it did not know, so the user sees which word was wrong.
  const CliRun unknown = runCli({"refresh", list_, "--remove", "Lost files"});
  EXPECT_NE(unknown.err.find("\"Lost files\""), std::string::npos);
}

}  // namespace
}  // namespace tunevine::cli
