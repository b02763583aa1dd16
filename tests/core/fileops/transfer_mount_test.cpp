// The engine between two file systems and on a full one, each a tmpfs mounted for the test.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "core/fileops/transfer_engine.h"
#include "support/tmpfs_mount.h"
#include "transfer_fixture.h"

namespace tunevine {
namespace {

using namespace tunevine::testing;

using TNames = std::vector<std::string>;

TEST(TransferAcrossFileSystems, MoveCopiesFlushesAndRemovesTheSourceOnlyWhenWhole) {
  // A separate file system, so the move cannot be a plain rename. Where it cannot be mounted the
  // test is skipped, not failed.
  TTmpfsMount other("size=8m");
  if (!other.mounted()) GTEST_SKIP() << other.whyNot();
  TTempDir dir;
  const std::string a = dir.file("a.mp3");
  const std::string big = dir.file("big.mp3");
  writeFile(a, contentOf('a', 100000));
  writeFile(big, contentOf('b', 2 << 20));
  ::chmod(a.c_str(), 0604);
  // Access time first, then modification time. The odd 789 nanoseconds show a copy that rounds the
  // time to coarser units.
  const struct timespec past[2] = {{1200000000, 0}, {1300000000, 789}};
  ::utimensat(AT_FDCWD, a.c_str(), past, 0);
  writeFile(other.file("big.mp3"), "old big");

  // Stopped inside the big file, which was to replace one there.
  TScriptedClashes replace({TClashAnswer::replace});
  TRecordingProgress progress;
  std::uint64_t copied = 0;
  // Pieces are 256 KiB, so the limit of 1 MiB is reached with the fourth of the eight pieces of
  // big.mp3. The 100000 bytes of a.mp3 stay below it, which puts the stop inside the second file.
  progress.stopWhen = [&] { return copied >= (1 << 20); };
  const TCopyTuning tuning{1 << 18, [&](const std::string&, std::uint64_t done) {
                             copied = done;
                             return 0;
                           }};
  const TTransferReport stopped = runTransfer({TFileWorkKind::move, {a, big}, other.path()},
                                              replace.question(), progress, tuning);
  EXPECT_TRUE(stopped.cancelled);
  // The stop does not undo what is finished: a.mp3 has arrived and its source is gone, while
  // big.mp3 keeps both its source and the old file at the destination.
  EXPECT_EQ(stopped.done, 1u);
  EXPECT_FALSE(exists(a));
  // Compared inside EXPECT_TRUE so that a failure does not print 100000 binary bytes.
  EXPECT_TRUE(readFile(other.file("a.mp3")) == contentOf('a', 100000));
  EXPECT_TRUE(readFile(big) == contentOf('b', 2 << 20));
  EXPECT_EQ(readFile(other.file("big.mp3")), "old big");
  // The full list of names also proves that the cut-off copy left no temporary file.
  EXPECT_EQ(namesIn(other.path()), (TNames{"a.mp3", "big.mp3"}));
  struct stat info;
  ASSERT_EQ(::stat(other.file("a.mp3").c_str(), &info), 0);
  // The mask drops the file type bits. 0604 is not a mode that a new file gets from a usual umask,
  // so it must have been carried over from the source.
  EXPECT_EQ(info.st_mode & 07777, 0604u);
  EXPECT_EQ(info.st_mtim.tv_sec, past[1].tv_sec);
  EXPECT_EQ(info.st_mtim.tv_nsec, past[1].tv_nsec);

  // Let through, it replaces the old file and the source goes.
  progress.stopWhen = {};
  // The first script has used up its only answer and would now answer cancel.
  TScriptedClashes again({TClashAnswer::replace});
  const TTransferReport moved =
      runTransfer({TFileWorkKind::move, {big}, other.path()}, again.question(), progress);
  EXPECT_TRUE(moved.allDone());
  EXPECT_FALSE(exists(big));
  EXPECT_TRUE(readFile(other.file("big.mp3")) == contentOf('b', 2 << 20));
}

// One file of 1 MiB cannot fit into 256 KiB, but the small one after it can. The failure must
// therefore stay with its own file and not end the job.
TEST(TransferAcrossFileSystems, AFullDiskFailsTheFileAndLeavesSourceAndOldFileWhole) {
  TTmpfsMount tiny("size=256k");
  if (!tiny.mounted()) GTEST_SKIP() << tiny.whyNot();
  TTempDir dir;
  const std::string big = dir.file("big.mp3");
  const std::string small = dir.file("small.mp3");
  writeFile(big, contentOf('b', 1 << 20));
  writeFile(small, "small");
  writeFile(tiny.file("big.mp3"), "old");

  // Copy has to come first, since it leaves both sources for the move. Removing the small copy at
  // the end of each round gives the move the same start.
  for (const TFileWorkKind kind : {TFileWorkKind::copy, TFileWorkKind::move}) {
    TScriptedClashes clashes({TClashAnswer::replaceAll});
    TSilentProgress quiet;
    const TTransferReport report =
        runTransfer({kind, {big, small}, tiny.path()}, clashes.question(), quiet);
    // An assertion, because the next check reads the first failure and must not run on an empty
    // list.
    ASSERT_EQ(report.failures.size(), 1u);
    // The move reports "Cannot copy" as well: between file systems it works by copying.
    EXPECT_EQ(report.failures[0].message, "Cannot copy \"" + big + "\" to \"" +
                                              tiny.file("big.mp3") + "\". No space left on device");
    EXPECT_EQ(report.done, 1u);
    EXPECT_TRUE(readFile(big) == contentOf('b', 1 << 20));
    EXPECT_EQ(readFile(tiny.file("big.mp3")), "old");
    // The small file needs room too, which a partial copy of the big one left behind would still
    // occupy.
    EXPECT_EQ(readFile(tiny.file("small.mp3")), "small");
    EXPECT_EQ(namesIn(tiny.path()), (TNames{"big.mp3", "small.mp3"}));
    ::unlink(tiny.file("small.mp3").c_str());
  }
  EXPECT_FALSE(exists(small));  // the move took it
}

}  // namespace
}  // namespace tunevine
