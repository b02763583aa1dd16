/*
 * Checks the copy and move commands on real files: what is printed, which exit status follows, and
 * which bytes end up in the source and target folders. The fixture builds the expected rows and
 * messages from the same paths it hands to the commands. Any file not transferred makes the run
 * fail, while the other rows are still carried out. The last test covers the SIGINT handling of
 * TStopOnSignal on its own.
 */
#include <gtest/gtest.h>

#include <csignal>
#include <string>
#include <vector>

#include "cli/stop_on_signal.h"
#include "support/cli_run.h"
#include "support/temp_dir.h"

namespace tunevine::cli {
namespace {

using tunevine::testing::CliRun;
using tunevine::testing::readFile;
using tunevine::testing::runCli;
using tunevine::testing::TTempDir;
using tunevine::testing::writeFile;

// A list of three rows: a.mp3 and b.mp3 exist, gone.mp3 does not; to/ holds a b.mp3 already.
class TransferCommandsTest : public ::testing::Test {
 protected:
  // The two b.mp3 files differ in content, so a test can tell whether the one in to/ was kept or
  // replaced.
  TransferCommandsTest() {
    testing::makeFolder(dir_.file("music"));
    testing::makeFolder(to_);
    writeFile(a_, "a");
    writeFile(b_, "new b");
    writeFile(to_ + "/b.mp3", "old b");
    writeFile(list_, "#EXTM3U\r\n" + a_ + "\r\n" + gone_ + "\r\n" + b_ + "\r\n");
  }
  // Builds the row of a file without tags: status, the name after the last slash, eight blank
  // fields and the full path.
  static std::string line(const char* status, const std::string& path) {
    return std::string(status) + "\t" + path.substr(path.rfind('/') + 1) + "\t\t\t\t\t\t\t\t\t" +
           path + "\n";
  }
  CliRun run(const char* command, std::vector<std::string> more = {}) {
    std::vector<std::string> args = {command, list_, "--to", to_};
    args.insert(args.end(), more.begin(), more.end());
    return runCli(args);
  }

  // The order of these members matters: the paths are built from dir_, and the two messages from
  // the paths above them.
  TTempDir dir_;
  const std::string a_ = dir_.file("music/a.mp3");
  const std::string b_ = dir_.file("music/b.mp3");
  const std::string gone_ = dir_.file("music/gone.mp3");
  const std::string list_ = dir_.file("list.m3u");
  const std::string to_ = dir_.file("to");
  const std::string missing_ = "Cannot read \"" + gone_ + "\". No such file or directory\n";
  const std::string skippedB_ = "Skipped \"" + b_ + "\". \"" + to_ + "/b.mp3\" already exists\n";
};

TEST_F(TransferCommandsTest, CopySkipsOrReplacesATakenNameAndReportsEveryFileNotDone) {
  const CliRun skipped = run("copy", {"-o", dir_.file("out.m3u")});
  EXPECT_EQ(skipped.status, kExitFailure);
  // Copies are re-tested by name only: b.mp3 counts as copied although the old one stayed.
  EXPECT_EQ(skipped.out, line("rsCopied", a_) + line("rsDeleted", gone_) + line("rsCopied", b_));
  EXPECT_EQ(skipped.err, missing_ + skippedB_);
  EXPECT_EQ(readFile(to_ + "/a.mp3"), "a");
  EXPECT_EQ(readFile(to_ + "/b.mp3"), "old b");
  // The written list keeps the source locations, not those of the copies, and rows that came
  // without an #EXTINF line get one with blank values.
  EXPECT_EQ(readFile(dir_.file("out.m3u")), "#EXTM3U\r\n#EXTINF:, - \r\n" + a_ +
                                                "\r\n#EXTINF:, - \r\n" + gone_ +
                                                "\r\n#EXTINF:, - \r\n" + b_ + "\r\n");

  const CliRun replaced = run("copy", {"--replace"});
  // Still a failure: --replace settles b.mp3, but gone.mp3 cannot be read either way.
  EXPECT_EQ(replaced.status, kExitFailure);
  EXPECT_EQ(replaced.err, missing_);
  EXPECT_EQ(readFile(to_ + "/b.mp3"), "new b");
  EXPECT_EQ(readFile(b_), "new b");
}

TEST_F(TransferCommandsTest, MoveGivesANewLocationOnlyToRowsWhoseFileWent) {
  // The row of gone.mp3 is left out, so that b.mp3 alone decides the exit status.
  writeFile(list_, "#EXTM3U\r\n" + a_ + "\r\n" + b_ + "\r\n");
  const CliRun skipped = run("move");
  EXPECT_EQ(skipped.status, kExitFailure);
  EXPECT_EQ(skipped.out, line("rsMoved", to_ + "/a.mp3") + line("rsUntouched", b_));
  EXPECT_EQ(skipped.err, skippedB_);
  EXPECT_EQ(readFile(b_), "new b");

  // The first move took a.mp3 away, so it is made anew. Both names in to/ are now taken, one of
  // them by the earlier run, and --replace may overwrite both.
  writeFile(a_, "a again");
  const CliRun replaced = run("move", {"--replace"});
  EXPECT_EQ(replaced.status, kExitOk) << replaced.err;
  EXPECT_EQ(replaced.out, line("rsMoved", to_ + "/a.mp3") + line("rsMoved", to_ + "/b.mp3"));
  EXPECT_EQ(replaced.err, "");
  EXPECT_EQ(readFile(to_ + "/a.mp3"), "a again");
  EXPECT_EQ(readFile(to_ + "/b.mp3"), "new b");
}

TEST_F(TransferCommandsTest, ReplaceNeverLosesAFileTheSameMoveBroughtThere) {
  testing::makeFolder(dir_.file("other"));
  const std::string twin = dir_.file("other/a.mp3");
  writeFile(twin, "twin");
  // Two rows with the same file name aim at one target. The first fills it, and overwriting it for
  // the second would destroy the only copy of a_, so the twin is skipped despite --replace.
  writeFile(list_, "#EXTM3U\r\n" + a_ + "\r\n" + twin + "\r\n");
  const CliRun moved = run("move", {"--replace"});
  EXPECT_EQ(moved.status, kExitFailure);
  EXPECT_EQ(moved.out, line("rsMoved", to_ + "/a.mp3") + line("rsUntouched", twin));
  EXPECT_EQ(moved.err, "Skipped \"" + twin + "\". \"" + to_ + "/a.mp3\" already exists\n");
  EXPECT_EQ(readFile(to_ + "/a.mp3"), "a");
  EXPECT_EQ(readFile(twin), "twin");
}

TEST_F(TransferCommandsTest, WordsItCannotTakeAndAFolderThatIsNone) {
  EXPECT_EQ(runCli({"copy", list_}).status, kExitUsage);
  EXPECT_EQ(runCli({"move", list_, list_, "--to", to_}).status, kExitUsage);
  EXPECT_EQ(runCli({"move", list_, "--to", to_, "--to", to_}).status, kExitUsage);
  EXPECT_EQ(runCli({"copy", list_, "--to", to_, "--force"}).status, kExitUsage);

  // a_ is a file and also a row of the list; it must come through with its content unchanged.
  const CliRun notAFolder = runCli({"move", list_, "--to", a_});
  EXPECT_EQ(notAFolder.status, kExitFailure);
  EXPECT_EQ(notAFolder.out, "");
  EXPECT_EQ(notAFolder.err, "Cannot use the folder \"" + a_ + "\". Not a directory\n");
  EXPECT_EQ(readFile(a_), "a");
}

TEST(StopOnSignal, CtrlCAsksTheBatchToStopWhileItLives) {
  {
    TStopOnSignal stop;
    EXPECT_FALSE(stop.stopRequested());
    // By default SIGINT would end the test program, so reaching the next line already shows that
    // stop has caught it. raise() returns only after the handler has run.
    std::raise(SIGINT);
    EXPECT_TRUE(stop.stopRequested());
  }
  struct sigaction now {};
  ::sigaction(SIGINT, nullptr, &now);
  // The sigaction call above passes no new action and so only reads the current one, which must be
  // the default again once stop is gone.
  EXPECT_EQ(now.sa_handler, SIG_DFL);
}

}  // namespace
}  // namespace tunevine::cli
