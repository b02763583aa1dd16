// Delete, move and copy of the files behind the selected or the checked rows, through the
// real window on real files: the questions, the main window disabled while a command runs,
// the clash answers, cancelling, the error report, and what the rows record afterwards.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QWindow>
#include <chrono>
#include <filesystem>
#include <map>
#include <thread>

#include "platform/qt/progress_window.h"
#include "platform/qt/qt_job_runner.h"
#include "support/form_fixture.h"
#include "support/track_edits.h"

namespace tunevine {
namespace {

using std::filesystem::exists;
using testing::makeFolder;
using testing::readFile;
using testing::writeFile;

// Runs the file commands end to end and compares the disk, the rows and the recorded dialogs. A
// test writes small files, adds and marks rows for them, queues the answers and then starts a
// command; the answers must be queued first, because the questions come up while the command runs.
// The scripted dialogs and the file work keep records that outlast a command, so loops over
// several cases either clear them or look at the last entry. A second fixture puts a threaded
// runner in place of the first one's and watches the progress window from a timer.
std::vector<std::string> namesIn(const std::string& folder) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    names.push_back(entry.path().filename().string());
  }
  // A directory iterator gives no particular order; sorting lets the result be compared with a
  // literal list.
  std::sort(names.begin(), names.end());
  return names;
}

// How a command is started: its menu item, its pop-up twin, its tool button or its shortcut.
enum class TRoad { menu, popup, toolButton, shortcut };

class FileCommandsTest : public testing::TFormTest {
 protected:
  // The base set-up runs first; the hook then records the window's state at each question for
  // expectDisabledOnlyWhileRunning().
  void SetUp() override {
    TFormTest::SetUp();
    makeFolder(source);
    makeFolder(target);
    // What the main window is like whenever the program asks something.
    dialogs.whenAsked(
        [this](const TScriptedDialogs::TAsked&) { enabledWhenAsked.push_back(form->isEnabled()); });
  }

  // Rows for new files of the given names in the source folder, each holding its name.
  void addSongs(const std::vector<std::string>& names) {
    std::vector<std::string> paths;
    for (const std::string& name : names) {
      paths.push_back(source + "/" + name);
      // The content names the file, so a test can tell a moved "song a.mp3" from a file that was
      // in the target folder before.
      writeFile(paths.back(), "song " + name);
    }
    addRows(paths);
  }
  // Sets all three flags in one edit, so a flag passed as false is cleared: mark(1, false, true)
  // also deselects row 1 and takes back its removed mark.
  void mark(std::size_t row, bool selected, bool checked, bool cut = false) {
    testing::changeTrack(form->rows(), row, [&](TTrack& r) {
      r.setSelected(selected);
      r.setChecked(checked);
      r.setRemoved(cut);
    });
  }

  // An ASSERT in here leaves only this function; the calling test goes on and fails at its own
  // checks.
  void run(std::string_view item, TRoad road) {
    switch (road) {
      case TRoad::menu:
        trigger(item);
        break;
      case TRoad::popup: {
        // The pop-up item that runs this main-menu item.
        const std::map<std::string_view, const char*> twins = {{"Delete1", "Delete2"},
                                                               {"Move1", "MoveTo1"},
                                                               {"Copyto1", "Copyto2"},
                                                               {"Deletechecked1", "Deletechecked2"},
                                                               {"Movetochecked1", "Movecheckedto1"},
                                                               {"Copyto3", "Copycheckedto1"}};
        // An item without an entry in the map makes at() throw instead of passing unnoticed.
        auto* twin = form->popupMenu()->findChild<QAction*>(QString::fromLatin1(twins.at(item)));
        ASSERT_NE(twin, nullptr);
        twin->trigger();
        break;
      }
      case TRoad::toolButton: {
        // The length is passed along because a string_view need not end in a null byte.
        auto* button = form->findChild<QToolButton*>(QStringLiteral("ToolButton_") +
                                                     QString::fromLatin1(item.data(), item.size()));
        ASSERT_NE(button, nullptr);
        QTest::mouseClick(button, Qt::LeftButton);
        break;
      }
      case TRoad::shortcut:
        // The keys go to the list's current view, where the focus would be, so the shortcut has to
        // work from inside the list.
        QTest::keySequence(form->listView()->currentView(), form->action(item)->shortcut());
        break;
    }
  }

  std::vector<TRowStatus> statuses() const {
    std::vector<TRowStatus> out;
    for (const TTrack& row : form->rows().tracks()) out.push_back(row.status());
    return out;
  }
  std::vector<std::string> locations() const {
    std::vector<std::string> out;
    for (const TTrack& row : form->rows().tracks()) out.emplace_back(row.location());
    return out;
  }
  // The window was disabled at every question, and is enabled again now.
  void expectDisabledOnlyWhileRunning() {
    // Compares with a list of the same length that is all false: two questions must give {false,
    // false}, and a command that asked nothing passes. The record is cleared at the end so that
    // the next case counts its own questions only.
    EXPECT_EQ(enabledWhenAsked, std::vector<bool>(enabledWhenAsked.size(), false));
    EXPECT_TRUE(form->isEnabled());
    enabledWhenAsked.clear();
  }

  // Both paths are built from the base class's folder, which is constructed before these members.
  const std::string source = dir.file("music");
  const std::string target = dir.file("backup");
  std::vector<bool> enabledWhenAsked;
};

// The table runs six commands, and each of the four roads twice. Because one row is only selected
// and another only checked, a command that read the wrong flag would act on the wrong file.
TEST_F(FileCommandsTest, EachCommandActsOnTheFilesOfItsOwnRowsOnly) {
  enum TKind { del, move, copy };
  struct TCase {
    const char* item;
    TKind kind;
    bool checkedRows;
    TRoad road;
  } cases[] = {
      {"Delete1", del, false, TRoad::menu},      {"Deletechecked1", del, true, TRoad::popup},
      {"Move1", move, false, TRoad::toolButton}, {"Movetochecked1", move, true, TRoad::shortcut},
      {"Copyto1", copy, false, TRoad::shortcut}, {"Copyto3", copy, true, TRoad::toolButton},
      {"Move1", move, false, TRoad::popup},      {"Copyto3", copy, true, TRoad::menu},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(std::string(c.item) + " by road " + std::to_string(static_cast<int>(c.road)));
    form->rows().clear();
    // An earlier case may have left a.mp3 or b.mp3 here, and a name already taken would bring up a
    // question that has no queued answer.
    std::filesystem::remove_all(target);
    makeFolder(target);
    dialogs.clearRecord();
    // Row 0 is selected, row 1 checked, row 2 neither: each command takes one of them.
    addSongs({"a.mp3", "b.mp3", "c.mp3"});
    mark(0, true, false);
    mark(1, false, true);
    // The index of the one row the command should take, which is also the only entry that changes
    // in the expected lists below.
    const std::size_t acted = c.checkedRows ? 1 : 0;
    const std::vector<std::string> before = locations();
    const std::string moved = target + "/" + (c.checkedRows ? "b.mp3" : "a.mp3");
    // The trash record grows from case to case, so the test checks for one more entry and looks at
    // the last one.
    const std::size_t trashedBefore = fileWork.trash().trashed().size();

    if (c.kind == del) {
      dialogs.then(TButton::yes);
    } else {
      dialogs.then(target);
    }
    run(c.item, c.road);

    std::vector<TRowStatus> expected(3, rsUntouched);
    std::vector<std::string> expectedLocations = before;
    if (c.kind == del) {
      ASSERT_EQ(dialogs.boxTexts().size(), 1u);
      // A single file is named in the question; for several the question gives their number
      // instead.
      EXPECT_EQ(dialogs.boxTexts()[0], std::string("Do you really want to move \"") +
                                           (c.checkedRows ? "b.mp3" : "a.mp3") +
                                           "\" to the trash?");
      ASSERT_EQ(fileWork.trash().trashed().size(), trashedBefore + 1);
      EXPECT_EQ(fileWork.trash().trashed().back(), before[acted]);
      expected[acted] = rsDeleted;
    } else {
      ASSERT_EQ(dialogs.asked().size(), 1u);
      EXPECT_EQ(dialogs.asked()[0].kind, TScriptedDialogs::TKind::selectfolder);
      EXPECT_EQ(dialogs.asked()[0].title, "Select a directory");
      // Cuts off the folder and the slash after it: a path ending in "music/b.mp3" leaves "b.mp3",
      // and the content must be "song b.mp3".
      EXPECT_EQ(readFile(moved), "song " + before[acted].substr(source.size() + 1));
      // Only a copy leaves the original in place.
      EXPECT_EQ(exists(before[acted]), c.kind == copy);
      expected[acted] = c.kind == move ? rsMoved : rsCopied;
      // After a copy the row still points at the original, so its location is expected to change
      // for a move alone.
      if (c.kind == move) expectedLocations[acted] = moved;
    }
    EXPECT_EQ(statuses(), expected);
    EXPECT_EQ(locations(), expectedLocations);
    // With row 0 acted on, this gives rows 1 and 2; with row 1, rows 0 and 2.
    for (std::size_t other : {std::size_t{1} - acted, std::size_t{2}}) {
      EXPECT_TRUE(exists(before[other])) << before[other];
    }
    // The marks stay. A move changes where a row points, which a save writes; a delete or
    // a copy changes statuses alone, and the list stays saved.
    EXPECT_EQ(selectedFlags(), (std::vector<bool>{true, false, false}));
    EXPECT_EQ(checkedFlags(), (std::vector<bool>{false, true, false}));
    EXPECT_EQ(cutFlags(), (std::vector<bool>{false, false, false}));
    EXPECT_EQ(form->state().ListSaved, c.kind != move);
    expectDisabledOnlyWhileRunning();
  }
}

// One case answers Yes and the other No, and both expect the same removed marks: the mark does not
// depend on whether the files went to the trash.
TEST_F(FileCommandsTest, DeleteAndRemoveInvertsTheRemovedMarkWhateverTheDeleteDid) {
  struct TCase {
    const char* item;
    bool checkedRows;
    TButton answer;
  } cases[] = {
      {"Deleteandremove1", false, TButton::yes},
      {"Deleteandremovechecked1", true, TButton::no},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.item);
    form->rows().clear();
    // Writes the three files afresh, since the Yes case has taken two of them away.
    addSongs({"a.mp3", "b.mp3", "c.mp3"});
    // Rows 0 and 1 qualify; row 1 is removed already and comes back.
    mark(0, !c.checkedRows, c.checkedRows);
    mark(1, !c.checkedRows, c.checkedRows, true);
    const std::vector<std::string> files = locations();

    dialogs.then(c.answer);
    trigger(c.item);

    // The record is not cleared between the cases, so the latest question is the last entry.
    EXPECT_EQ(dialogs.boxTexts().back(), "Do you really want to move 2 files to the trash?");
    const bool deleted = c.answer == TButton::yes;
    const std::vector<TRowStatus> expected =
        deleted ? std::vector<TRowStatus>{rsDeleted, rsDeleted, rsUntouched}
                : std::vector<TRowStatus>(3, rsUntouched);
    EXPECT_EQ(statuses(), expected);
    EXPECT_EQ(exists(files[0]), !deleted);
    EXPECT_EQ(exists(files[1]), !deleted);
    EXPECT_TRUE(exists(files[2]));
    // Row 0 goes from false to true and row 1 from true to false; row 2 does not qualify and keeps
    // its false.
    EXPECT_EQ(cutFlags(), (std::vector<bool>{true, false, false}));
    expectDisabledOnlyWhileRunning();
  }
}

// Both files clash, and each case lists exactly the answers it should need. "Replace all" and
// "Skip all" settle both clashes with one answer, and "Cancel" ends the command at the first, so
// b.mp3 is never asked about.
TEST_F(FileCommandsTest, ANameTakenInTheFolderIsReplacedOnlyOnTheAnswerAndTheRowsFollowTheFiles) {
  struct TCase {
    const char* name;
    std::vector<TButton> answers;
    bool aMoved;
    bool bMoved;
  } cases[] = {
      {"Replace, then Skip", {TButton::replace, TButton::skip}, true, false},
      {"Skip, then Replace", {TButton::skip, TButton::replace}, false, true},
      {"Replace all", {TButton::replaceAll}, true, true},
      {"Skip all", {TButton::skipAll}, false, false},
      {"Cancel", {TButton::cancel}, false, false},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.name);
    form->rows().clear();
    dialogs.clearRecord();
    addSongs({"a.mp3", "b.mp3"});
    mark(0, true, false);
    mark(1, true, false);
    // Written again for each case, because the one before may have replaced them.
    writeFile(target + "/a.mp3", "old a");
    writeFile(target + "/b.mp3", "old b");
    const std::vector<std::string> before = locations();

    dialogs.then(target);
    for (TButton answer : c.answers) dialogs.then(answer);
    trigger("Move1");

    // A question too many or too few shows here, before the first text is read.
    ASSERT_EQ(dialogs.boxTexts().size(), c.answers.size());
    EXPECT_NE(dialogs.boxTexts()[0].find("already holds a file named \"a.mp3\""),
              std::string::npos);
    for (const auto& [row, moved] : {std::pair{0, c.aMoved}, std::pair{1, c.bMoved}}) {
      const std::string name = row == 0 ? "a.mp3" : "b.mp3";
      const std::string there = target + "/" + name;
      // For a file that did not move, the name's first letter gives the old content: "a.mp3" must
      // still hold "old a".
      EXPECT_EQ(readFile(there), moved ? "song " + name : "old " + name.substr(0, 1));
      EXPECT_EQ(exists(before[row]), !moved) << name;
      // A row moves with its file, and stays with a file that did not move.
      EXPECT_EQ(form->rows().track(row).status(), moved ? rsMoved : rsUntouched) << name;
      EXPECT_EQ(form->rows().track(row).location(), moved ? there : before[row]) << name;
    }
    expectDisabledOnlyWhileRunning();
  }
}

TEST_F(FileCommandsTest, CancellingTheFolderDialogChangesNothingAndEnablesTheWindow) {
  addSongs({"a.mp3", "b.mp3"});
  // Both rows are selected and checked, so all four commands below have files to work on and only
  // the cancelled dialog holds them back.
  mark(0, true, true);
  mark(1, true, true);
  const std::vector<std::string> before = locations();
  for (const char* item : {"Move1", "Copyto1", "Movetochecked1", "Copyto3"}) {
    SCOPED_TRACE(item);
    dialogs.clearRecord();
    dialogs.then(TScriptedDialogs::TCancel{});
    trigger(item);
    ASSERT_EQ(dialogs.asked().size(), 1u);
    EXPECT_EQ(dialogs.asked()[0].title, "Select a directory");
    expectDisabledOnlyWhileRunning();
  }
  // Checked once after the loop: none of the four commands may have handed any work on.
  EXPECT_TRUE(fileWork.requests().empty());
  EXPECT_EQ(locations(), before);
  EXPECT_EQ(statuses(), std::vector<TRowStatus>(2, rsUntouched));
  EXPECT_TRUE(exists(before[0]) && exists(before[1]));
  EXPECT_TRUE(namesIn(target).empty());
}

TEST_F(FileCommandsTest, WithNoQualifyingRowNoFileIsTouchedButMoveStillAsksForTheFolder) {
  addSongs({"a.mp3"});
  // The row is checked but not selected, so neither Delete1 nor Move1 finds a file to act on.
  mark(0, false, true);
  trigger("Delete1");
  EXPECT_TRUE(dialogs.asked().empty());
  dialogs.then(target);
  trigger("Move1");
  // The record still covers both commands: Delete1 added nothing and Move1 its folder question.
  EXPECT_EQ(dialogs.asked().size(), 1u);
  EXPECT_TRUE(fileWork.requests().empty());
  EXPECT_EQ(statuses(), std::vector<TRowStatus>{rsUntouched});
  EXPECT_TRUE(form->isEnabled());
}

TEST_F(FileCommandsTest, ABatchStoppedMidwayKeepsWhatItDidAndTheRowsSayWhich) {
  for (const char* item : {"Move1", "Delete1"}) {
    SCOPED_TRACE(item);
    form->rows().clear();
    addSongs({"a.mp3", "b.mp3", "c.mp3"});
    for (std::size_t row = 0; row < 3; ++row) mark(row, true, false);
    const std::vector<std::string> before = locations();
    // Set again in each round, before the command starts, so that each batch ends after its first
    // file.
    fileWork.stopAfterFiles(1);

    const bool move = std::string_view(item) == "Move1";
    // Both branches are wrapped in TAnswer because a path and a button have no common type for the
    // conditional.
    dialogs.then(move ? TScriptedDialogs::TAnswer(target)
                      : TScriptedDialogs::TAnswer(TButton::yes));
    trigger(item);

    ASSERT_FALSE(fileWork.reports().empty());
    EXPECT_TRUE(fileWork.reports().back().cancelled);
    // Only row 0, whose file was done before the stop, gets a new status; the other two must not
    // be marked for work that never happened.
    EXPECT_EQ(statuses(),
              (std::vector<TRowStatus>{move ? rsMoved : rsDeleted, rsUntouched, rsUntouched}));
    EXPECT_FALSE(exists(before[0]));
    EXPECT_TRUE(exists(before[1]) && exists(before[2]));
    expectDisabledOnlyWhileRunning();
  }
}

TEST_F(FileCommandsTest, FailuresAreReportedOnceAtTheEndAndEveryOtherRowIsSettled) {
  addSongs({"a.mp3", "b.mp3", "c.mp3"});
  for (std::size_t row = 0; row < 3; ++row) mark(row, true, false);
  const std::vector<std::string> before = locations();
  // Removed after its row was added, so the row points at nothing and the copy of this one file
  // fails.
  std::filesystem::remove(before[1]);

  // The first answer is for the folder dialog, the second closes the error report.
  dialogs.then(target).then(TButton::ok);
  trigger("Copyto1");

  ASSERT_EQ(dialogs.asked().size(), 2u);
  const TMessageBox& report = dialogs.asked()[1].box;
  EXPECT_EQ(report.caption, "Error");
  EXPECT_EQ(report.icon, TBoxIcon::error);
  EXPECT_EQ(report.text, "1 file could not be copied:");
  ASSERT_EQ(report.items.size(), 1u);
  EXPECT_NE(report.items[0].find("\"" + before[1] + "\""), std::string::npos) << report.items[0];
  EXPECT_NE(report.items[0].find("No such file or directory"), std::string::npos);
  // The failure in the middle does not end the batch: c.mp3 comes after it and is still copied.
  EXPECT_EQ(statuses(), (std::vector<TRowStatus>{rsCopied, rsUntouched, rsCopied}));
  EXPECT_EQ(namesIn(target), (std::vector<std::string>{"a.mp3", "c.mp3"}));
  expectDisabledOnlyWhileRunning();
}

TEST_F(FileCommandsTest, ClosingTheWindowDuringACopyAsksAndNoLetsTheCopyGoOn) {
  addSongs({"a.mp3", "b.mp3"});
  for (std::size_t row = 0; row < 2; ++row) mark(row, true, false);
  // Arranged before the command starts, so that the close request arrives while the copy job is
  // under way.
  jobs.meanwhile(1, [this] { form->close(); });
  dialogs.then(target).then(TButton::no);
  trigger("Copyto1");
  // Lets pending events run, so a close that was merely put off would show in the checks below.
  QTest::qWait(50);

  ASSERT_EQ(dialogs.boxTexts(),
            std::vector<std::string>{"\"Copying files\" is still running.\n\nCancel it and close "
                                     "the window?"});
  // Entry 0 is the folder dialog, so the question about closing is entry 1; boxTexts() above holds
  // message boxes only.
  EXPECT_EQ(dialogs.asked()[1].box.defaultButton, TButton::no);
  EXPECT_EQ(namesIn(target), (std::vector<std::string>{"a.mp3", "b.mp3"}));
  EXPECT_TRUE(form->isVisible());
}

// The same commands on the window's own runner: the work on a worker thread, the progress
// window, and its Cancel.
class FileCommandsProgressTest : public FileCommandsTest {
 protected:
  // Puts the threaded runner in place of the base fixture's, so the same menu items run their work
  // through it.
  IJobRunner& jobRunner() override { return windowJobs; }
  void SetUp() override {
    FileCommandsTest::SetUp();
    // Comes after the base set-up, since the runner needs the finished window.
    windowJobs.setWindow(form.get());
  }
  TQtJobRunner windowJobs;
};

TEST_F(FileCommandsProgressTest, ALongCopyShowsItsProgressAndCancelStopsItInsideTheFile) {
  const std::string big = source + "/big.mp3";
  const std::string content(std::size_t{16} << 20, 'x');
  writeFile(big, content);
  addRows({big});
  mark(0, true, false);
  // 64 pieces that take 20 ms each: the copy would last well over a second.
  TCopyTuning tuning;
  // 16 MiB in pieces of 256 KiB makes 64 pieces, and 64 times 20 ms is 1.28 s, which leaves time
  // for the window to appear and for Cancel to take effect.
  tuning.pieceBytes = std::size_t{256} << 10;
  tuning.afterPiece = [](const std::string&, std::uint64_t) {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    return 0;
  };
  fileWork.setTuning(tuning);

  using TClock = std::chrono::steady_clock;
  const TClock::time_point start = TClock::now();
  TClock::duration shownAfter{};
  QString item, counts;
  // Starts as true so that the check below fails unless the watch really saw the window disabled.
  bool enabledMeanwhile = true;
  QTimer watch;
  // Runs while trigger() is still waiting for the copy, in the event loop that turns meanwhile.
  // The lambda holds references to the test's locals, which is sound because the timer is declared
  // after them and goes first.
  QObject::connect(&watch, &QTimer::timeout, [&] {
    TProgressWindow* window = windowJobs.progressWindow();
    if (!window || !window->isVisible()) return;
    // Stopped at the first sighting, so the values are read once and Cancel is clicked once.
    watch.stop();
    shownAfter = TClock::now() - start;
    // The tool tip is read because it carries the whole path, which is compared with the file's
    // below.
    item = window->findChild<QLabel*>(QStringLiteral("ProgressItem"))->toolTip();
    counts = window->findChild<QLabel*>(QStringLiteral("ProgressCounts"))->text();
    enabledMeanwhile = form->isEnabled();
    QTest::mouseClick(window->findChild<QPushButton*>(QStringLiteral("ProgressCancel")),
                      Qt::LeftButton);
  });
  // Has to start before the command, as trigger() returns only when the copy has ended.
  watch.start(10);
  dialogs.then(target);
  trigger("Copyto1");

  ASSERT_FALSE(item.isEmpty()) << "the progress window never showed";
  // A window that came up at once would fail here: it is expected only after a delay. The clock
  // starts before the command does, so the measured time is slightly longer than the window's own
  // delay.
  EXPECT_GE(shownAfter, std::chrono::milliseconds(450));
  EXPECT_EQ(item.toStdString(), big);
  // The one file is still being copied, so the number of finished files is zero.
  EXPECT_TRUE(counts.startsWith(QStringLiteral("0 of 1 file, "))) << counts.toStdString();
  EXPECT_FALSE(enabledMeanwhile);
  ASSERT_FALSE(fileWork.reports().empty());
  EXPECT_TRUE(fileWork.reports().back().cancelled);
  // Stopped inside the file: no copy, whole or partial, and the source as it was.
  EXPECT_TRUE(namesIn(target).empty());
  EXPECT_EQ(readFile(big), content);
  EXPECT_EQ(statuses(), std::vector<TRowStatus>{rsUntouched});
  EXPECT_TRUE(form->isEnabled());
}

TEST_F(FileCommandsProgressTest, ClosingTheWindowDuringACopyStopsItOnYesThenCloses) {
  const std::string big = source + "/big.mp3";
  writeFile(big, std::string(std::size_t{16} << 20, 'x'));
  addRows({big});
  mark(0, true, false);
  TCopyTuning tuning;
  tuning.pieceBytes = std::size_t{256} << 10;
  tuning.afterPiece = [](const std::string&, std::uint64_t) {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    return 0;
  };
  fileWork.setTuning(tuning);
  // The desktop's close button once the progress window shows, which must not block the
  // main window as a modal one would (Qt drops a close request for a blocked window).
  bool blocked = true;
  QTimer watch;
  QObject::connect(&watch, &QTimer::timeout, [&] {
    TProgressWindow* window = windowJobs.progressWindow();
    if (!window || !window->isVisible()) return;
    watch.stop();
    blocked = QApplication::activeModalWidget() != nullptr;
    form->windowHandle()->close();
  });
  watch.start(10);
  // Yes to stopping the copy, then the closing question as ever.
  dialogs.then(target).then(TButton::yes).then(TButton::yes);
  trigger("Copyto1");
  EXPECT_FALSE(blocked);

  // The window may close only after the command has returned, so the test waits up to five seconds
  // for it.
  EXPECT_TRUE(QTest::qWaitFor([this] { return !form->isVisible(); }, 5000));
  ASSERT_EQ(dialogs.boxTexts(),
            (std::vector<std::string>{
                "\"Copying files\" is still running.\n\nCancel it and close the window?",
                "Do you really want to quit?"}));
  ASSERT_FALSE(fileWork.reports().empty());
  EXPECT_TRUE(fileWork.reports().back().cancelled);
  EXPECT_TRUE(namesIn(target).empty());
  // The copy was cancelled before its only file was complete, so the row must not read as copied.
  EXPECT_EQ(statuses(), std::vector<TRowStatus>{rsUntouched});
}

}  // namespace
}  // namespace tunevine
