// What a copy killed on the way leaves in its destination folder.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/fileops/transfer_engine.h"
#include "transfer_fixture.h"

namespace tunevine {
namespace {

using namespace tunevine::testing;

using TNames = std::vector<std::string>;

// Copies the sources into the folder in a child process that is killed once the second
// piece of any file is written; true when it died that way.
bool copyKilledOnTheWay(const std::vector<std::string>& sources, const std::string& folder,
                        bool namedCopies) {
  const pid_t child = ::fork();
  if (child == 0) {
    TCopyTuning tuning{4096, [](const std::string&, std::uint64_t copied) {
                         if (copied >= 2 * 4096) ::kill(::getpid(), SIGKILL);
                         return 0;
                       }};
    tuning.namedCopies = namedCopies;
    TScriptedClashes clashes({TClashAnswer::replace});
    TRecordingProgress progress;
    runTransfer({TFileWorkKind::copy, sources, folder}, clashes.question(), progress, tuning);
    ::_exit(0);
  }
  int status = 0;
  return child > 0 && ::waitpid(child, &status, 0) == child && WIFSIGNALED(status) &&
         WTERMSIG(status) == SIGKILL;
}

class TransferLeftoversTest : public ::testing::Test {
 protected:
  TransferLeftoversTest() {
    makeFolder(src_);
    makeFolder(dst_);
    writeFile(src_ + "/small.mp3", "small");  // whole, waiting to be named with its group
    writeFile(src_ + "/big.mp3", contentOf('b', 100000));
    writeFile(src_ + "/old.mp3", contentOf('o', 100000));
    writeFile(dst_ + "/old.mp3", "the old one");  // replaced, had the copy ended
  }
  std::vector<std::string> sources() const {
    return {src_ + "/small.mp3", src_ + "/big.mp3", src_ + "/old.mp3"};
  }

  TTempDir dir_;
  const std::string src_ = dir_.file("src");
  const std::string dst_ = dir_.file("dst");
};

TEST_F(TransferLeftoversTest, ACopyKilledOnTheWayLeavesNothingBehind) {
  for (const char* name : {"big.mp3", "old.mp3"}) {
    std::vector<std::string> order = sources();
    if (std::string(name) == "old.mp3") std::swap(order[1], order[2]);  // killed in a replace
    ASSERT_TRUE(copyKilledOnTheWay(order, dst_, false)) << name;
    EXPECT_EQ(namesIn(dst_), TNames{"old.mp3"}) << name;
    EXPECT_EQ(readFile(dst_ + "/old.mp3"), "the old one");
  }
}

// Where copies must have a name from the start, the next copy into the folder removes what
// a killed process left, and keeps what a running one (here: this one) is writing.
TEST_F(TransferLeftoversTest, WhereCopiesMustBeNamedTheNextCopyClearsTheLeftovers) {
  ASSERT_TRUE(copyKilledOnTheWay(sources(), dst_, true));
  // The whole small copy waiting for its name, and the big one cut off.
  const TNames left = namesIn(dst_);
  ASSERT_EQ(left.size(), 3u);
  for (const std::string& name : {left[0], left[1]}) {
    EXPECT_TRUE(name.starts_with(".tunevine-") && name.ends_with(".part")) << name;
  }
  const std::string running = ".tunevine-" + std::to_string(::getpid()) + "-running.part";
  writeFile(dst_ + "/" + running, "being written");
  writeFile(dst_ + "/.tunevine-notes.part", "not ours");

  TCopyTuning tuning;
  tuning.namedCopies = true;
  TScriptedClashes none;
  TRecordingProgress progress;
  const TTransferReport report = runTransfer({TFileWorkKind::copy, {src_ + "/small.mp3"}, dst_},
                                             none.question(), progress, tuning);
  EXPECT_TRUE(report.allDone());
  TNames expected = {".tunevine-notes.part", running, "old.mp3", "small.mp3"};
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(namesIn(dst_), expected);
}

}  // namespace
}  // namespace tunevine
