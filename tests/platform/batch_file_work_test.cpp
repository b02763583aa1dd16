/*
 * Runs trash, copy and move requests on real files in a scratch folder and checks what becomes of
 * the files, what the user is asked and what the report says. Each test puts files in place and
 * queues the answers to the boxes in the order they will come up. It then sends a request through
 * a job on the scripted runner, which is over when the call returns. Answers left in the queue
 * serve the next request of the same test, so their order spans all its runs.
 */
#include "platform/batch_file_work.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>
#include <vector>

#include "platform/scripted/scripted_dialogs.h"
#include "platform/scripted/scripted_file_work.h"
#include "platform/scripted/scripted_job_runner.h"
#include "support/temp_dir.h"

namespace tunevine {
namespace {

using testing::readFile;
using testing::TTempDir;
using testing::writeFile;
using TTexts = std::vector<std::string>;

// lstat looks at the path itself and does not follow a link, so a folder counts as existing, and
// so does a link whose target is gone.
bool exists(const std::string& path) {
  struct stat info;
  return ::lstat(path.c_str(), &info) == 0;
}

class BatchFileWorkTest : public ::testing::Test {
 protected:
  BatchFileWorkTest() {
    testing::makeFolder(trashFolder_);
    testing::makeFolder(dst_);
  }
  // Returns the full path, ready for use as a source. A name with a folder in it, such as
  // "1/x.mp3", needs that folder to be made first.
  std::string put(const std::string& name, const std::string& bytes = "x") {
    writeFile(dir_.file(name), bytes);
    return dir_.file(name);
  }
  // As the window runs it: a job on the runner.
  TTransferReport run(TFileWorkKind kind, std::vector<std::string> sources) {
    // A trash request has no destination; copy and move both go to dst_.
    const TFileRequest request{kind, std::move(sources),
                               kind == TFileWorkKind::moveToTrash ? "" : dst_};
    TTransferReport report;
    // The job fills in the local report through a reference, so this relies on the runner
    // finishing the job before run() returns.
    runner_.run(fileWorkJob(work_, request, report));
    return report;
  }
  // Holds for each test: a box that the script did not expect fails it, even if the test itself
  // does not look at the boxes.
  void TearDown() override { EXPECT_EQ(dialogs_.unexpected(), TTexts{}); }

  // The order of these members matters, as they are initialised from top to bottom: the two paths
  // are built from dir_, and work_ takes dialogs_ and the trash path. The scratch folder comes
  // first and so is removed last.
  TTempDir dir_;
  const std::string trashFolder_ = dir_.file("trash");
  const std::string dst_ = dir_.file("dst");
  TScriptedDialogs dialogs_;
  TScriptedFileWork work_{dialogs_, trashFolder_};
  TScriptedJobRunner runner_;
};

TEST_F(BatchFileWorkTest, TheTrashQuestionComesOnceAndNoKeepsEveryFile) {
  const std::string a = put("a.mp3");
  const std::string b = put("b.mp3");
  // One answer for each of the three runs that ask: No leaves both files, Yes moves them, and the
  // last Yes is for the single file.
  dialogs_.then(TButton::no).then(TButton::yes).then(TButton::yes);
  EXPECT_TRUE(run(TFileWorkKind::moveToTrash, {a, b}).cancelled);
  EXPECT_TRUE(exists(a) && exists(b));

  const TTransferReport both = run(TFileWorkKind::moveToTrash, {a, b});
  EXPECT_TRUE(both.allDone());
  EXPECT_EQ(work_.trash().trashed(), (TTexts{a, b}));
  EXPECT_FALSE(exists(a) || exists(b));
  EXPECT_TRUE(exists(work_.trash().placeOf(1)));

  const std::string c = put("c.mp3");
  EXPECT_TRUE(run(TFileWorkKind::moveToTrash, {c}).allDone());
  // Several files are given as a number; a single one is named, without its folder.
  EXPECT_EQ(dialogs_.boxTexts(), (TTexts{"Do you really want to move 2 files to the trash?",
                                         "Do you really want to move 2 files to the trash?",
                                         "Do you really want to move \"c.mp3\" to the trash?"}));
  EXPECT_EQ(dialogs_.asked()[0].box.caption, "Notification");
  EXPECT_EQ(dialogs_.asked()[0].box.defaultButton, TButton::no);
  // No rows qualified: no question at all.
  EXPECT_TRUE(run(TFileWorkKind::moveToTrash, {}).allDone());
  EXPECT_EQ(dialogs_.asked().size(), 3u);
}

TEST_F(BatchFileWorkTest, TheTrashQuestionCountsFilesNotTheRowsThatNameThem) {
  const std::string a = put("a.mp3");
  const std::string b = put("b.mp3");
  const std::string linked = dir_.file("linked");
  ASSERT_EQ(::symlink(dir_.path().c_str(), linked.c_str()), 0);
  // One file on two rows, and again through a linked folder and through "..".
  dialogs_.then(TButton::yes).then(TButton::yes).then(TButton::ok);
  // Four sources, all the same file on disk. It is asked about by name as one file and moved once,
  // under the path given first; the repeats do not show up as failures.
  const TTransferReport one =
      run(TFileWorkKind::moveToTrash, {a, a, linked + "/a.mp3", dir_.file("dst/../a.mp3")});
  EXPECT_TRUE(one.allDone());
  EXPECT_EQ(work_.trash().trashed(), TTexts{a});
  // Three sources but two files, as b is named twice. The missing c.mp3 still counts in the
  // question and only fails afterwards; the third answer, ok, closes the error box.
  EXPECT_EQ(run(TFileWorkKind::moveToTrash, {b, dir_.file("c.mp3"), b}).failures.size(), 1u);
  EXPECT_EQ(dialogs_.boxTexts()[0], "Do you really want to move \"a.mp3\" to the trash?");
  EXPECT_EQ(dialogs_.boxTexts()[1], "Do you really want to move 2 files to the trash?");
}

TEST_F(BatchFileWorkTest, AFileTheTrashRefusesIsDeletedForGoodOnlyOnYes) {
  const std::string a = put("a.mp3");
  const std::string b = put("b.mp3");
  const std::string c = put("c.mp3");
  const std::string d = put("d.mp3");
  const std::string folder = dir_.file("folder.mp3");
  testing::makeFolder(folder);
  for (const std::string& path : {b, c, d}) work_.trash().refuse(path, "no trash on that disk");
  // The answers in turn: yes to the whole batch, yes to deleting b, no for c, cancel at d, and ok
  // to the error box. The missing file and the folder use up none, as they fail without a
  // question.
  dialogs_.then(TButton::yes)
      .then(TButton::yes)
      .then(TButton::no)
      .then(TButton::cancel)
      .then(TButton::ok);
  const TTransferReport report =
      run(TFileWorkKind::moveToTrash, {a, b, dir_.file("gone.mp3"), folder, c, d});
  // The two done are a, moved to the trash, and b, deleted for good. Cancelling at d keeps what
  // was done before, and the errors met so far are still reported.
  EXPECT_EQ(report.done, 2u);
  EXPECT_TRUE(report.cancelled);
  EXPECT_FALSE(exists(a) || exists(b));
  EXPECT_TRUE(exists(c) && exists(d) && exists(folder));
  EXPECT_EQ(work_.trash().trashed(), TTexts{a});
  ASSERT_EQ(report.skipped.size(), 1u);
  EXPECT_EQ(report.skipped[0].message, "Kept \"" + c + "\". no trash on that disk");
  const std::string forGood =
      " cannot be moved to the trash: no trash on that disk\n\n"
      "Delete it for good? It cannot be brought back.";
  EXPECT_EQ(dialogs_.boxTexts(),
            (TTexts{"Do you really want to move 6 files to the trash?", "\"" + b + "\"" + forGood,
                    "\"" + c + "\"" + forGood, "\"" + d + "\"" + forGood,
                    "2 files could not be deleted:\n\nCannot delete \"" + dir_.file("gone.mp3") +
                        "\". No such file or directory\nCannot delete \"" + folder +
                        "\". Is a directory"}));
  EXPECT_EQ(dialogs_.asked()[1].box.buttons,
            (std::vector<TButton>{TButton::yes, TButton::no, TButton::cancel}));
  EXPECT_EQ(dialogs_.asked()[4].box.caption, "Error");
  // The report's summary is its text; the files that failed are its list.
  EXPECT_EQ(dialogs_.asked()[4].box.text, "2 files could not be deleted:");
  EXPECT_EQ(dialogs_.asked()[4].box.items.size(), 2u);
}

TEST_F(BatchFileWorkTest, ClashesAreAskedWithTheirOwnButtonsAndErrorsReportedOnceAtTheEnd) {
  // The size shows how the progress text counts: 1,500,000 bytes read as 1.5 MB, so a megabyte is
  // a million bytes here. The 5 bytes of b vanish in the rounding.
  const std::string a = put("a.mp3", std::string(1500000, 'a'));
  const std::string b = put("b.mp3", "new b");
  writeFile(dst_ + "/a.mp3", "old a");
  writeFile(dst_ + "/b.mp3", "old b");
  dialogs_.then(TButton::skip).then(TButton::replace).then(TButton::ok);
  const TTransferReport report =
      run(TFileWorkKind::copy, {a, dir_.file("gone.mp3"), dir_.file("lost.mp3"), b});
  // Only b counts as done: a was skipped and the other two could not be read.
  EXPECT_EQ(report.done, 1u);
  EXPECT_EQ(readFile(dst_ + "/a.mp3"), "old a");
  EXPECT_EQ(readFile(dst_ + "/b.mp3"), "new b");
  ASSERT_EQ(dialogs_.asked().size(), 3u);
  const TMessageBox& many = dialogs_.asked()[0].box;
  EXPECT_EQ(many.text, "The folder \"" + dst_ +
                           "\" already holds a file named \"a.mp3\".\n\n"
                           "Replace it with \"" +
                           a + "\"?");
  EXPECT_EQ(many.buttons,
            (std::vector<TButton>{TButton::replace, TButton::skip, TButton::replaceAll,
                                  TButton::skipAll, TButton::cancel}));
  EXPECT_EQ(many.defaultButton, TButton::skip);
  // The three are the two clash questions and the error box at the end.
  EXPECT_EQ(runner_.userThreadSteps(), 3u);  // every box on the user-interface thread
  EXPECT_EQ(runner_.titles(), std::vector<std::string>{"Copying files"});
  // The progress reaches the full count although only one file was copied; skipped and failed
  // files count as dealt with.
  EXPECT_EQ(runner_.reports().back().counts, "4 of 4 files, 1.5 of 1.5 MB");
  EXPECT_EQ(runner_.reports().back().percent, 100);
  // The last file: no answer for all.
  EXPECT_EQ(dialogs_.asked()[1].box.buttons,
            (std::vector<TButton>{TButton::replace, TButton::skip, TButton::cancel}));
  EXPECT_EQ(dialogs_.asked()[2].box.text, "2 files could not be copied:");
  EXPECT_EQ(dialogs_.asked()[2].box.items,
            (TTexts{"Cannot read \"" + dir_.file("gone.mp3") + "\". No such file or directory",
                    "Cannot read \"" + dir_.file("lost.mp3") + "\". No such file or directory"}));
}

TEST_F(BatchFileWorkTest, AFileMovedHereByTheBatchIsNamedInTheQuestion) {
  testing::makeFolder(dir_.file("1"));
  testing::makeFolder(dir_.file("2"));
  const std::string first = put("1/x.mp3", "first");
  const std::string second = put("2/x.mp3", "second");
  // One answer is enough: the first file finds the folder empty and moves without a question, and
  // the second then clashes with it. Cancel leaves the second where it was.
  dialogs_.then(TButton::cancel);
  const TTransferReport report = run(TFileWorkKind::move, {first, second});
  EXPECT_TRUE(report.cancelled);
  EXPECT_EQ(readFile(dst_ + "/x.mp3"), "first");
  EXPECT_EQ(readFile(second), "second");
  EXPECT_EQ(dialogs_.boxTexts(),
            TTexts{"The folder \"" + dst_ +
                   "\" already holds a file named \"x.mp3\".\n\n"
                   "This command moved it there from another folder a moment ago; if it is "
                   "replaced, it is gone for good.\n\nReplace it with \"" +
                   second + "\"?"});
}

TEST_F(BatchFileWorkTest, TheScriptedWorkRecordsRequestsAndStopsWhereTold) {
  const std::string a = put("a.mp3");
  const std::string b = put("b.mp3");
  const std::string c = put("c.mp3");
  // The stop comes after two of three files. It is reported as cancelled, like a stop by the user,
  // and without a box. The names differ, so there is no clash to ask about either.
  work_.stopAfterFiles(2);
  const TTransferReport report = run(TFileWorkKind::move, {a, b, c});
  EXPECT_TRUE(report.cancelled);
  EXPECT_EQ(report.done, 2u);
  EXPECT_TRUE(exists(c));
  ASSERT_EQ(work_.requests().size(), 1u);
  EXPECT_EQ(work_.requests()[0].sources, (TTexts{a, b, c}));
  EXPECT_EQ(work_.requests()[0].destination, dst_);
  EXPECT_TRUE(dialogs_.asked().empty());
}

}  // namespace
}  // namespace tunevine
