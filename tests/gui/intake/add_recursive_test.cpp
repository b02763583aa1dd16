// "Add recursive..." through the window: the folder dialog, the walk as a job whose rows reach
// the list in batches, a walk stopped by the user and one stopped by a folder it may not
// enter.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QSignalSpy>
#include <QTest>
#include <QThread>

#include "core/files/current_folder.h"
#include "core/intake/folder_walk.h"
#include "platform/qt/qt_job_runner.h"
#include "support/current_folder_test.h"
#include "support/form_fixture.h"
#include "support/tag_block.h"
#include "support/track_edits.h"

namespace tunevine {
namespace {

using testing::makeFolder;
using testing::tagBlock;
using testing::writeFile;

// A row as one text: status, caption, every column and the marks.
std::string rowText(const TTrack& row) {
  std::string text = std::to_string(row.status());
  for (TField field : kAllFields) text += "|" + std::string(row.field(field));
  return text + (row.selected() ? "|S" : "|") + (row.checked() ? "C" : "") +
         (row.removed() ? "X" : "");
}

std::vector<std::string> rowTexts(const TDocument& rows, std::size_t from = 0) {
  std::vector<std::string> texts;
  for (std::size_t i = from; i < rows.count(); ++i) texts.push_back(rowText(rows.track(i)));
  return texts;
}

class AddRecursiveTest : public testing::TFormTest {
 protected:
  void SetUp() override {
    saved_ = testing::currentFolder();
    TFormTest::SetUp();
  }
  void TearDown() override {
    TFormTest::TearDown();
    ASSERT_EQ(::chdir(saved_.c_str()), 0);
  }

  // Seven audio files in four folders (one named in capitals), beside a folder passed over
  // and files that are not audio; returns the tree's top folder.
  std::string makeTree() const {
    const std::string top = dir.file("music");
    makeFolder(top);
    writeFile(top + "/a.mp3", "audio" + tagBlock("Song A", "Band A", "Album", "1999"));
    writeFile(top + "/b.WAV", "audio");
    writeFile(top + "/notes.txt", "text");
    makeFolder(top + "/Disc 1/Extra");
    writeFile(top + "/Disc 1/c.wma", "audio" + tagBlock("Song C", "Band C"));
    writeFile(top + "/Disc 1/d.mp3", "short");
    writeFile(top + "/Disc 1/Extra/e.wav", "audio" + tagBlock("Song E"));
    makeFolder(top + "/archive.zip");
    writeFile(top + "/archive.zip/f.mp3", "audio");
    makeFolder(top + "/Disc 2");
    writeFile(top + "/Disc 2/g.mp3", "audio" + tagBlock("Song G"));
    writeFile(top + "/Disc 2/h.mp3", "audio" + tagBlock("Song H"));
    return top;
  }
  static constexpr std::size_t kTreeFiles = 7;

  // What the core walk makes of the folder in the window's mode.
  std::vector<std::string> walkedByTheCore(const std::string& folder) const {
    TDocument rows;
    scanfolder(folder, rows, form->state().mode);
    return rowTexts(rows);
  }

  std::string saved_;
};

TEST_F(AddRecursiveTest, CancelledFolderDialogAddsNothing) {
  addRows({"/m/0.mp3"});
  const std::string before = testing::currentFolder();
  dialogs.then(TScriptedDialogs::TCancel{});
  form->popupMenu()->findChild<QAction*>(QStringLiteral("Addrecursive2"))->trigger();
  ASSERT_EQ(dialogs.asked().size(), 1u);
  EXPECT_EQ(dialogs.asked()[0].kind, TScriptedDialogs::TKind::selectfolder);
  EXPECT_EQ(dialogs.asked()[0].title, "Select a directory");
  EXPECT_EQ(form->rows().count(), 1u);
  EXPECT_TRUE(jobs.titles().empty());
  EXPECT_EQ(testing::currentFolder(), before);
}

TEST_F(AddRecursiveTest, TreeArrivesAsTheCoreWalksItInBatchesAfterTheRowsBefore) {
  const std::string top = makeTree();
  const std::vector<std::string> expected = walkedByTheCore(top);
  ASSERT_EQ(expected.size(), kTreeFiles);
  addRows({"/m/0.mp3"});
  testing::changeTrack(form->rows(), 0, [](TTrack& row) { row.setChecked(true); });
  clickRow(0);
  const std::string rowBefore = rowText(form->rows().track(0));
  ASSERT_TRUE(form->state().ListSaved);

  jobs.setHandOverEvery(3);
  QSignalSpy inserted(form->model(), &QAbstractItemModel::rowsInserted);
  dialogs.then(top);
  QTest::keySequence(form->listView()->currentView(), QKeySequence(QStringLiteral("Ctrl+U")));

  EXPECT_EQ(dialogs.asked().at(0).title, "Select a directory");
  EXPECT_EQ(jobs.titles(), std::vector<std::string>{"Add recursive"});
  EXPECT_EQ(rowText(form->rows().track(0)), rowBefore);
  EXPECT_EQ(rowTexts(form->rows(), 1), expected);
  EXPECT_EQ(form->model()->rowCount(), static_cast<int>(kTreeFiles + 1));
  // A few insertions, one per hand-over, rather than one per file.
  EXPECT_EQ(static_cast<std::size_t>(inserted.count()), jobs.handOvers());
  EXPECT_GT(jobs.handOvers(), 1u);
  EXPECT_LT(jobs.handOvers(), kTreeFiles);
  // The progress named the folders of the tree and counted what was found.
  ASSERT_FALSE(jobs.reports().empty());
  for (const TJobProgress& report : jobs.reports()) EXPECT_EQ(report.item.rfind(top, 0), 0u);
  EXPECT_EQ(jobs.reports().back().counts, "7 files found in 4 folders");
  EXPECT_FALSE(form->state().ListSaved);
  EXPECT_EQ(testing::currentFolder(), saved_);
}

TEST_F(AddRecursiveTest, StoppedWalkKeepsTheRowsFoundAndTheCurrentFolder) {
  const std::string top = makeTree();
  const std::vector<std::string> whole = walkedByTheCore(top);
  // The user stops once the walk has told of a few folders and files.
  jobs.stopAfterReports(5);
  dialogs.then(top);
  trigger("Addrecursive1");

  const std::vector<std::string> found = rowTexts(form->rows());
  ASSERT_GT(found.size(), 0u);
  ASSERT_LT(found.size(), whole.size());
  EXPECT_EQ(found, std::vector<std::string>(whole.begin(), whole.begin() + std::ssize(found)));
  EXPECT_EQ(testing::currentFolder(), saved_);
  EXPECT_EQ(dialogs.boxTexts(), std::vector<std::string>());
  EXPECT_FALSE(form->state().ListSaved);  // the rows found stay: a change to save
}

TEST_F(AddRecursiveTest, FolderThatMayNotBeEnteredIsReportedAndTheRowsBeforeItStay) {
  const std::string top = dir.file("top"), locked = dir.file("top/locked");
  makeFolder(locked);
  writeFile(locked + "/inner.mp3", "audio");
  for (const char* name : {"a.mp3", "b.mp3", "c.mp3"}) writeFile(top + "/" + name, "audio");
  ASSERT_EQ(::chmod(locked.c_str(), 0), 0);
  // The files before the locked folder in natural name order: all three.
  const std::vector<std::string> before = {top + "/a.mp3", top + "/b.mp3", top + "/c.mp3"};
  // Root enters any folder, so the window runs as an ordinary user for this check.
  const bool stoppedThere = testing::runUnprivileged([&] {
    dialogs.then(top).then(TButton::ok);
    trigger("Addrecursive1");
    std::vector<std::string> locations;
    for (const TTrack& row : form->rows().tracks()) locations.emplace_back(row.location());
    const std::vector<std::string> boxes = dialogs.boxTexts();
    return locations == before && form->model()->rowCount() == static_cast<int>(before.size()) &&
           boxes.size() == 1 && boxes[0].find("\"" + locked + "\"") != std::string::npos &&
           boxes[0].find("Permission denied") != std::string::npos &&
           dialogs.asked().back().box.caption == "Error" && testing::currentFolder() == saved_;
  });
  EXPECT_TRUE(stoppedThere);
}

QUrl urlOf(const std::string& path) {
  return QUrl::fromLocalFile(QString::fromStdString(path));
}

TEST_F(AddRecursiveTest, ADroppedFolderIsWalkedAsAJobAndItsRowsGoWhereItWasDropped) {
  const std::string top = makeTree();
  const std::vector<std::string> walked = walkedByTheCore(top);
  const std::string before = dir.file("before.mp3"), after = dir.file("after.mp3");
  writeFile(before, "audio" + tagBlock("Before"));
  writeFile(after, "audio" + tagBlock("After"));
  addRows({"/m/0.mp3", "/m/1.mp3"});
  const std::vector<std::string> start = rowTexts(form->rows());
  jobs.setHandOverEvery(2);

  // Files and the folder in the order they were dropped, over the first half of row 1.
  ASSERT_TRUE(drop({urlOf(before), urlOf(top), urlOf(after)}, rowCenter(1) - QPoint(0, 4)));

  EXPECT_EQ(jobs.titles(), std::vector<std::string>{"Add recursive"});
  EXPECT_GT(jobs.handOvers(), 1u);
  ASSERT_EQ(form->rows().count(), 2 + 1 + kTreeFiles + 1);
  EXPECT_EQ(rowText(form->rows().track(0)), start[0]);
  EXPECT_EQ(form->rows().track(1).location(), before);
  const std::vector<std::string> all = rowTexts(form->rows());
  EXPECT_EQ(std::vector<std::string>(all.begin() + 2, all.begin() + 2 + std::ssize(walked)),
            walked);
  EXPECT_EQ(form->rows().track(2 + kTreeFiles).location(), after);
  EXPECT_EQ(rowText(form->rows().track(3 + kTreeFiles)), start[1]);
  EXPECT_EQ(testing::currentFolder(), saved_);
  EXPECT_TRUE(dialogs.asked().empty());

  // All of it is one step.
  EXPECT_EQ(form->history().undoName(), "Add dropped files");
  trigger("Undo1");
  EXPECT_EQ(rowTexts(form->rows()), start);
  EXPECT_FALSE(form->history().canUndo());
  EXPECT_TRUE(form->state().ListSaved);
}

TEST_F(AddRecursiveTest, AStoppedWalkOfADroppedFolderEndsTheDropWithTheRowsFoundSoFar) {
  const std::string top = makeTree();
  const std::vector<std::string> whole = walkedByTheCore(top);
  const std::string after = dir.file("after.mp3");
  writeFile(after, "audio");
  addRows({"/m/0.mp3"});
  jobs.stopAfterReports(5);
  ASSERT_TRUE(drop({urlOf(top), urlOf(after)}, rowCenter(0) - QPoint(0, 4)));

  const std::vector<std::string> rows = rowTexts(form->rows());
  ASSERT_GT(rows.size(), 1u);
  const std::vector<std::string> found(rows.begin(), rows.end() - 1);
  ASSERT_LT(found.size(), whole.size());
  EXPECT_EQ(found, std::vector<std::string>(whole.begin(), whole.begin() + std::ssize(found)));
  // The file after the folder is not added, and the row that was there comes after the walk's.
  EXPECT_EQ(form->rows().track(form->rows().count() - 1).location(), "/m/0.mp3");
  EXPECT_EQ(testing::currentFolder(), saved_);
  trigger("Undo1");
  EXPECT_EQ(form->rows().count(), 1u);
}

// The same walk through the window's own runner: on its worker thread, with the rows handed
// to the list on the user-interface thread.
class AddRecursiveOnTheWorkerTest : public AddRecursiveTest {
 protected:
  IJobRunner& jobRunner() override { return windowJobs; }
  void SetUp() override {
    AddRecursiveTest::SetUp();
    windowJobs.setWindow(form.get());
  }
  TQtJobRunner windowJobs;
};

TEST_F(AddRecursiveOnTheWorkerTest, TreeArrivesAsTheCoreWalksIt) {
  const std::string top = makeTree();
  const std::vector<std::string> expected = walkedByTheCore(top);
  QSignalSpy inserted(form->model(), &QAbstractItemModel::rowsInserted);
  bool everyInsertOnTheUserThread = true;
  QObject::connect(
      form->model(), &QAbstractItemModel::rowsInserted, form.get(),
      [&] { everyInsertOnTheUserThread &= QThread::currentThread() == form->thread(); },
      Qt::DirectConnection);
  dialogs.then(top);
  trigger("Addrecursive1");
  EXPECT_TRUE(everyInsertOnTheUserThread);
  EXPECT_EQ(rowTexts(form->rows()), expected);
  EXPECT_EQ(form->model()->rowCount(), static_cast<int>(kTreeFiles));
  EXPECT_LT(static_cast<std::size_t>(inserted.count()), kTreeFiles);
  EXPECT_EQ(testing::currentFolder(), saved_);
  EXPECT_FALSE(windowJobs.busy());
}

TEST_F(AddRecursiveOnTheWorkerTest, ADroppedFolderArrivesAsTheCoreWalksIt) {
  const std::string top = makeTree();
  const std::vector<std::string> expected = walkedByTheCore(top);
  addRows({"/m/0.mp3"});
  ASSERT_TRUE(drop({urlOf(top)}, rowCenter(0) - QPoint(0, 4)));
  std::vector<std::string> rows = rowTexts(form->rows());
  ASSERT_EQ(rows.size(), kTreeFiles + 1);
  EXPECT_EQ(form->rows().track(kTreeFiles).location(), "/m/0.mp3");
  rows.pop_back();
  EXPECT_EQ(rows, expected);
  EXPECT_EQ(testing::currentFolder(), saved_);
  EXPECT_FALSE(windowJobs.busy());
}

}  // namespace
}  // namespace tunevine
