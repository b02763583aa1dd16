/*
 * Runs real files in a temporary folder through runTransfer and checks the disk, the report and
 * the questions asked about name clashes. A test puts files into src_, and often into dst_ to be
 * in the way, then calls run() with scripted answers. Rename and the read-only test call
 * runTransfer directly, because their destination is not dst_. The recorded progress and the hook
 * in TCopyTuning let a test stop or fail a copy at a chosen point. Folder listings show that no
 * half-written or temporary file stays behind.
 */
#include "core/fileops/transfer_engine.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <vector>

#include "transfer_fixture.h"

namespace tunevine {
namespace {

using namespace tunevine::testing;

using TNames = std::vector<std::string>;

class TransferEngineTest : public ::testing::Test {
 protected:
  TransferEngineTest() {
    makeFolder(src_);
    makeFolder(dst_);
  }
  // Returns the full path, which tests use both as a source and inside the expected messages.
  std::string put(const std::string& folder, const std::string& name, const std::string& bytes) {
    const std::string path = folder + "/" + name;
    writeFile(path, bytes);
    return path;
  }
  // The destination is fixed to dst_, which suits copy and move; a rename needs a full target path
  // instead.
  TTransferReport run(TFileWorkKind kind, std::vector<std::string> sources,
                      TScriptedClashes& clashes, const TCopyTuning& tuning = {}) {
    return runTransfer({kind, std::move(sources), dst_}, clashes.question(), progress_, tuning);
  }

  // Must stay ahead of src_ and dst_, whose initialisers call it; members are initialised in the
  // order they are declared. The constructor body then creates both folders.
  TTempDir dir_;
  const std::string src_ = dir_.file("src");
  const std::string dst_ = dir_.file("dst");
  TRecordingProgress progress_;
};

TEST_F(TransferEngineTest, CopyAndMoveKeepContentPermissionBitsAndTimes) {
  // With pieces of 65536 bytes, 300000 bytes make four full pieces and a last one of 37856, so the
  // copy loop has to handle a short end. The empty b.mp3 covers a file without a single piece.
  const std::string a = put(src_, "a.mp3", contentOf('a', 300000));
  const std::string b = put(src_, "b.mp3", "");
  ::chmod(a.c_str(), 0640);
  // The first entry is the access time and the second the modification time; the checks below
  // compare the second, down to the nanosecond.
  const struct timespec past[2] = {{1000000000, 123}, {1100000000, 456000}};
  ::utimensat(AT_FDCWD, a.c_str(), past, 0);

  TScriptedClashes none;
  const TTransferReport copied =
      run(TFileWorkKind::copy, {a, b}, none, {.pieceBytes = 65536, .afterPiece = {}});
  EXPECT_TRUE(copied.allDone());
  EXPECT_EQ(copied.done, 2u);
  // Comparing inside EXPECT_TRUE keeps a failure from printing both 300000-byte strings.
  EXPECT_TRUE(readFile(dst_ + "/a.mp3") == contentOf('a', 300000));
  EXPECT_EQ(readFile(dst_ + "/b.mp3"), "");
  EXPECT_TRUE(readFile(a) == contentOf('a', 300000));
  struct stat info;
  ASSERT_EQ(::stat((dst_ + "/a.mp3").c_str(), &info), 0);
  // The mask drops the file type bits that st_mode also carries.
  EXPECT_EQ(info.st_mode & 07777, 0640u);
  EXPECT_EQ(info.st_mtim.tv_sec, past[1].tv_sec);
  EXPECT_EQ(info.st_mtim.tv_nsec, past[1].tv_nsec);
  EXPECT_EQ(namesIn(dst_), (TNames{"a.mp3", "b.mp3"}));
  // The last report counts every file and byte.
  ASSERT_FALSE(progress_.reports.empty());
  EXPECT_EQ(progress_.reports.back().filesDone, 2u);
  EXPECT_EQ(progress_.reports.back().bytesDone, 300000u);
  EXPECT_EQ(progress_.reports.back().byteCount, 300000u);

  ::unlink((dst_ + "/a.mp3").c_str());
  ::unlink((dst_ + "/b.mp3").c_str());
  // The copies were deleted just before, so the move meets no clash, and the empty question list
  // at the end holds for both runs.
  const TTransferReport moved = run(TFileWorkKind::move, {a, b}, none);
  EXPECT_TRUE(moved.allDone());
  EXPECT_EQ(namesIn(src_), TNames{});
  EXPECT_TRUE(readFile(dst_ + "/a.mp3") == contentOf('a', 300000));
  EXPECT_TRUE(none.asked.empty());
}

TEST_F(TransferEngineTest, ClashAnswersDecideFileByFile) {
  using A = TClashAnswer;
  struct TCase {
    const char* what;
    TFileWorkKind kind;
    std::deque<TClashAnswer> answers;
    std::size_t questions;
    std::string dstContent;  // of x, y, z: N(ew) or O(ld)
    std::string srcLeft;     // which sources are still there
    bool cancelled;
  };
  // An "all" answer covers the clash it is given for and the later ones: "skip all" asks about x
  // and y but not z. A cancel ends the batch without undoing finished files, so in "cancel" x
  // stays replaced while y and z keep their old content.
  const TCase cases[] = {
      {"replace, skip, replace",
       TFileWorkKind::move,
       {A::replace, A::skip, A::replace},
       3,
       "NON",
       "y",
       false},
      {"replace all", TFileWorkKind::move, {A::replaceAll}, 1, "NNN", "", false},
      {"skip all", TFileWorkKind::copy, {A::skip, A::skipAll}, 2, "OOO", "xyz", false},
      {"cancel", TFileWorkKind::copy, {A::replace, A::cancel}, 2, "NOO", "xyz", true},
      {"cancel at once", TFileWorkKind::move, {A::cancel}, 1, "OOO", "xyz", true},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<std::string> sources;
    // The first three letters, "new" or "old", later tell which version of a file survived.
    for (const char* name : {"x", "y", "z"}) {
      sources.push_back(put(src_, name, std::string("new ") + name));
      put(dst_, name, std::string("old ") + name);
    }
    TScriptedClashes clashes(c.answers);
    const TTransferReport report = run(c.kind, sources, clashes);
    EXPECT_EQ(clashes.asked.size(), c.questions);
    EXPECT_EQ(report.cancelled, c.cancelled);
    std::string content;
    std::string left;
    for (const char* name : {"x", "y", "z"}) {
      content += readFile(dst_ + "/" + name).substr(0, 3) == "new" ? 'N' : 'O';
      if (exists(src_ + "/" + name)) left += name;
    }
    EXPECT_EQ(content, c.dstContent);
    EXPECT_EQ(left, c.srcLeft);
    EXPECT_EQ(namesIn(dst_), (TNames{"x", "y", "z"}));  // no temporary file left
    if (!clashes.asked.empty()) {
      EXPECT_EQ(clashes.asked[0].source, sources[0]);
      EXPECT_EQ(clashes.asked[0].target, dst_ + "/x");
      // The count includes the file being asked about, so the first of three reports 3.
      EXPECT_EQ(clashes.asked[0].filesLeft, 3u);
      EXPECT_FALSE(clashes.asked[0].movedHereByThisBatch);
    }
    EXPECT_TRUE(report.failures.empty());
    // The next case starts from the same six files. Some are already gone after a move, and unlink
    // on a missing name merely fails.
    for (const char* name : {"x", "y", "z"}) {
      ::unlink((src_ + "/" + name).c_str());
      ::unlink((dst_ + "/" + name).c_str());
    }
  }
}

TEST_F(TransferEngineTest, TwoSourcesOfOneNameClashAndReplaceAllDoesNotLoseAMovedFile) {
  makeFolder(src_ + "/1");
  makeFolder(src_ + "/2");
  const std::string old = put(dst_, "old.mp3", "in the way");
  const std::string first = put(src_ + "/1", "song.mp3", "first");
  const std::string second = put(src_ + "/2", "song.mp3", "second");
  const std::string other = put(src_, "old.mp3", "replacement");

  // "Replace all" for the file that was there does not cover the one this batch moved.
  TScriptedClashes clashes({TClashAnswer::replaceAll, TClashAnswer::skip});
  // The order matters: other clashes with the old file and gets "replace all", first moves in
  // without a clash, and second then meets the file first has just become. Overwriting it would
  // destroy the only copy of first, so this clash is asked about again.
  const TTransferReport moved = run(TFileWorkKind::move, {other, first, second}, clashes);
  ASSERT_EQ(clashes.asked.size(), 2u);
  EXPECT_FALSE(clashes.asked[0].movedHereByThisBatch);
  EXPECT_TRUE(clashes.asked[1].movedHereByThisBatch);
  EXPECT_EQ(clashes.asked[1].source, second);
  EXPECT_EQ(readFile(old), "replacement");
  EXPECT_EQ(readFile(dst_ + "/song.mp3"), "first");
  EXPECT_EQ(readFile(second), "second");
  ASSERT_EQ(moved.skipped.size(), 1u);
  EXPECT_EQ(moved.skipped[0].message,
            "Skipped \"" + second + "\". \"" + dst_ + "/song.mp3\" already exists");

  // Copies lose nothing by replacing each other: "Replace all" covers them.
  ::unlink((dst_ + "/song.mp3").c_str());
  put(src_ + "/1", "song.mp3", "first");
  put(src_, "old.mp3", "replacement");
  TScriptedClashes again({TClashAnswer::replaceAll});
  // second is still in its folder because it was skipped above. Only old.mp3 is asked about;
  // song.mp3 was removed, so first goes in freely and second replaces it under the same "replace
  // all".
  const TTransferReport copied = run(TFileWorkKind::copy, {other, first, second}, again);
  EXPECT_EQ(again.asked.size(), 1u);
  EXPECT_TRUE(copied.allDone());
  EXPECT_EQ(readFile(dst_ + "/song.mp3"), "second");
}

TEST_F(TransferEngineTest, AStopInsideAFileLeavesSourceAndReplacedFileWhole) {
  const std::string big = put(src_, "big.mp3", contentOf('b', 1 << 20));
  const std::string next = put(src_, "next.mp3", "next");
  put(dst_, "big.mp3", "the old one");
  std::uint64_t seen = 0;
  // Becomes true after the third piece, at 196608 of the file's 1048576 bytes, well inside the
  // file.
  progress_.stopWhen = [&] { return seen >= 3 * 65536; };
  // The hook notes how far the copy got and returns 0, meaning no error, so the stop comes from
  // the progress object alone.
  TCopyTuning tuning{65536, [&](const std::string&, std::uint64_t copied) {
                       seen = copied;
                       return 0;
                     }};
  for (const TFileWorkKind kind : {TFileWorkKind::copy, TFileWorkKind::move}) {
    // Left at its old value, the counter would stop the second run at once. During the rename no
    // piece is copied, so it stays 0 and the move is never stopped.
    seen = 0;
    TScriptedClashes clashes({TClashAnswer::replace});
    // A move within one file system is a rename; only a copy can stop inside a file.
    const TTransferReport report = run(kind, {big, next}, clashes, tuning);
    if (kind == TFileWorkKind::move) {
      EXPECT_TRUE(report.allDone());
      break;
    }
    EXPECT_TRUE(report.cancelled);
    EXPECT_EQ(report.done, 0u);
    EXPECT_EQ(seen, 3u * 65536);
    EXPECT_TRUE(readFile(big) == contentOf('b', 1 << 20));
    EXPECT_EQ(readFile(dst_ + "/big.mp3"), "the old one");
    // Neither a temporary file nor next.mp3 may be there, as the batch ended inside the first
    // file.
    EXPECT_EQ(namesIn(dst_), TNames{"big.mp3"});
  }
}

TEST_F(TransferEngineTest, CopiesAreNamedInGroupsAndAStopKeepsTheWholeOnes) {
  std::vector<std::string> sources;
  for (int i = 0; i < 150; ++i) sources.push_back(put(src_, std::to_string(i), std::to_string(i)));
  // Reads the latest report, so it may be called only after at least one has been recorded.
  progress_.stopWhen = [&] { return progress_.reports.back().filesDone == 140; };
  TScriptedClashes none;
  const TTransferReport report = run(TFileWorkKind::copy, sources, none);
  EXPECT_TRUE(report.cancelled);
  // A file counted as done must have its final name by the time the batch returns, so the stop at
  // 140 has to leave 140 readable files and none of the last ten.
  EXPECT_EQ(report.done, 140u);
  const TNames copied = namesIn(dst_);
  ASSERT_EQ(copied.size(), 140u);  // no temporary file among them
  for (int i = 0; i < 140; ++i)
    EXPECT_EQ(readFile(dst_ + "/" + std::to_string(i)), std::to_string(i));
  EXPECT_EQ(namesIn(src_).size(), 150u);
}

TEST_F(TransferEngineTest, AFailedWriteIsReportedAndTheBatchGoesOn) {
  const std::string a = put(src_, "a.mp3", contentOf('a', 200000));
  const std::string b = put(src_, "b.mp3", contentOf('b', 200000));
  const std::string c = put(src_, "c.mp3", "c");
  put(dst_, "b.mp3", "old b");
  const TCopyTuning tuning{65536, [](const std::string& target, std::uint64_t copied) {
                             // Fails only b.mp3, and only once more than one piece of its 200000
                             // bytes is written, so there is a partial copy to clean up.
                             const bool full = target.ends_with("/b.mp3") && copied > 65536;
                             return full ? ENOSPC : 0;
                           }};
  TScriptedClashes clashes({TClashAnswer::replace});
  const TTransferReport report = run(TFileWorkKind::copy, {a, b, c}, clashes, tuning);
  EXPECT_EQ(report.done, 2u);
  ASSERT_EQ(report.failures.size(), 1u);
  EXPECT_EQ(report.failures[0].source, b);
  EXPECT_EQ(report.failures[0].message,
            "Cannot copy \"" + b + "\" to \"" + dst_ + "/b.mp3\". No space left on device");
  // The answer was to replace, yet the old file survives, so the new content may take the name
  // only after it is completely written.
  EXPECT_EQ(readFile(dst_ + "/b.mp3"), "old b");
  EXPECT_EQ(readFile(dst_ + "/c.mp3"), "c");
  EXPECT_TRUE(readFile(b) == contentOf('b', 200000));
  EXPECT_EQ(namesIn(dst_), (TNames{"a.mp3", "b.mp3", "c.mp3"}));
}

TEST_F(TransferEngineTest, MissingVanishingAndUnfitSourcesFailWithTheirReasons) {
  const std::string a = put(src_, "a.mp3", "a");
  const std::string b = put(src_, "b.mp3", "b");
  const std::string folder = src_ + "/folder.mp3";
  makeFolder(folder);
  makeFolder(dst_ + "/taken.mp3");
  const std::string taken = put(src_, "taken.mp3", "t");
  // b goes while a is being moved.
  progress_.onProgress = [&](const TTransferProgress& p) {
    if (p.currentFile == a) ::unlink(b.c_str());
  };
  TScriptedClashes clashes;
  // Only a succeeds. The last source does not exist when the batch starts; it appears once a has
  // been moved into dst_, and then its source and target are the same path.
  const TTransferReport report = run(
      TFileWorkKind::move, {a, b, folder, src_ + "/never.mp3", taken, dst_ + "/a.mp3"}, clashes);
  EXPECT_EQ(report.done, 1u);
  std::vector<std::string> messages;
  for (const TFileFailure& f : report.failures) messages.push_back(f.message);
  // Failures come in source order, each with its own reason. The folder in the way of taken.mp3 is
  // a failure and not a clash, so nobody is asked whether to replace it.
  EXPECT_EQ(messages,
            (TNames{
                "Cannot read \"" + b + "\". No such file or directory",
                "Cannot read \"" + folder + "\". Is a directory",
                "Cannot read \"" + src_ + "/never.mp3\". No such file or directory",
                "Cannot move \"" + taken + "\" to \"" + dst_ + "/taken.mp3\". Is a directory",
                "Cannot move \"" + dst_ + "/a.mp3\" to \"" + dst_ +
                    "/a.mp3\". The source and the destination are the same file",
            }));
  EXPECT_TRUE(clashes.asked.empty());
  EXPECT_EQ(readFile(taken), "t");
  EXPECT_EQ(readFile(dst_ + "/a.mp3"), "a");
}

TEST_F(TransferEngineTest, RenameGivesANewNameInTheFolderAndAsksBeforeTakingOne) {
  const std::string a = put(src_, "a.mp3", "a");
  const std::string b = put(src_, "b.mp3", "b");
  TScriptedClashes clashes({TClashAnswer::skip});
  // The destination is the full new path here, and both calls share one script, whose single
  // answer is meant for the second.
  const auto rename = [&](const std::string& from, const std::string& to) {
    return runTransfer({TFileWorkKind::rename, {from}, to}, clashes.question(), progress_);
  };
  EXPECT_TRUE(rename(a, src_ + "/c d.mp3").allDone());
  EXPECT_EQ(readFile(src_ + "/c d.mp3"), "a");

  // c d.mp3 exists from the first rename, so this one clashes; the skip leaves both files with
  // their content and names.
  const TTransferReport skipped = rename(b, src_ + "/c d.mp3");
  EXPECT_EQ(skipped.skipped.size(), 1u);
  ASSERT_EQ(clashes.asked.size(), 1u);
  EXPECT_EQ(clashes.asked[0].filesLeft, 1u);
  EXPECT_EQ(readFile(b), "b");
  EXPECT_EQ(readFile(src_ + "/c d.mp3"), "a");
  EXPECT_EQ(namesIn(src_), (TNames{"b.mp3", "c d.mp3"}));
}

TEST_F(TransferEngineTest, ALinkToTheFileInTheWayIsNeverPutOverIt) {
  // d/x.mp3 is the real file and a/x.mp3 a link to it: moving the link over the file, or
  // copying the file onto itself, would leave a link to nothing or nothing at all.
  const std::string real = put(dst_, "x.mp3", "the only copy");
  const std::string link = src_ + "/x.mp3";
  ASSERT_EQ(::symlink(real.c_str(), link.c_str()), 0);
  // Both kinds can use the same link and file, because a refused transfer leaves them as they
  // were.
  for (const TFileWorkKind kind : {TFileWorkKind::move, TFileWorkKind::copy}) {
    TScriptedClashes clashes({TClashAnswer::replace});
    const TTransferReport report = run(kind, {link}, clashes);
    ASSERT_EQ(report.failures.size(), 1u);
    EXPECT_TRUE(
        report.failures[0].message.ends_with(". The source and the destination are the same file"));
    // The script would answer "replace", but the identity of the two files is found before a
    // question is asked.
    EXPECT_TRUE(clashes.asked.empty());
    EXPECT_EQ(readFile(real), "the only copy");
    EXPECT_EQ(readFile(link), "the only copy");
  }
}

TEST_F(TransferEngineTest, AReadOnlyDestinationRefusesEveryFileAndKeepsTheSources) {
  // As a user without root's rights, who may not write to the folder.
  const std::string base = dir_.file("shared");
  makeFolder(base);
  ::chmod(base.c_str(), 0777);
  // Root may write to a folder whatever its permission bits say, so as root these transfers would
  // succeed. The base folder is opened to everyone first, so that the unprivileged user can create
  // folders in it.
  const bool held = runUnprivileged([&] {
    const std::string from = base + "/from";
    const std::string to = base + "/to";
    // Mode 0555 lets the folder be listed but not written to. If the setup fails, the result is
    // false and the test fails with it.
    if (::mkdir(from.c_str(), 0755) != 0 || ::mkdir(to.c_str(), 0555) != 0) return false;
    writeFile(from + "/a.mp3", "a");
    writeFile(from + "/b.mp3", "b");
    TSilentProgress quiet;
    bool ok = true;
    for (const TFileWorkKind kind : {TFileWorkKind::copy, TFileWorkKind::move}) {
      // An empty question is enough, since nothing in the target folder can clash.
      const TTransferReport report =
          runTransfer({kind, {from + "/a.mp3", from + "/b.mp3"}, to}, {}, quiet);
      // Only one bool is handed back, so the conditions are joined, and a failure for copy is not
      // overwritten by a success for move.
      ok = ok && report.done == 0 && report.failures.size() == 2 &&
           report.failures[0].message.ends_with("Permission denied") &&
           readFile(from + "/a.mp3") == "a" && readFile(from + "/b.mp3") == "b" &&
           namesIn(to).empty();
    }
    return ok;
  });
  EXPECT_TRUE(held);
}

}  // namespace
}  // namespace tunevine
