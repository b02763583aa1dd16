// The window with the real Qt boxes and dialogs, driven by key events as a user would: the
// questions that only a button answers, the titles the desktop shows, and typed names in
// the add dialog.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QLineEdit>
#include <QListView>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QWindow>
#include <memory>

#include "gui/app/application_identity.h"
#include "gui/app/form1.h"
#include "gui/app/qt_sort_dialog.h"
#include "gui/intake/qt_list_fix_windows.h"
#include "gui/rename/qt_rename_tool_window.h"
#include "platform/qt/qt_dialogs.h"
#include "platform/qt/qt_file_work.h"
#include "platform/qt/qt_job_runner.h"
#include "platform/scripted/scripted_dialogs.h"
#include "platform/scripted/scripted_drag_driver.h"
#include "support/modal_driver.h"
#include "support/temp_dir.h"
#include "support/track_edits.h"

namespace tunevine {
namespace {

using testing::whenShown;

// Runs the main window with real Qt message boxes and file dialogs, while opening files and
// dragging stay replaced by test doubles. SetUp creates the window over the platform members,
// makes it the dialogs' owner and waits until it is active, so that key events have a focus to go
// to. A test fills the list, registers a whenShown handler and only then triggers the command. The
// handler runs while the command is still waiting in its dialog, so it can look at both, and the
// checks after the trigger see the finished result.
class WindowWithQtDialogsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    describeApplication();
    // The window needs the platform members to be made, and the dialogs need the window as owner,
    // so the owners can only be set once it exists.
    form = std::make_unique<TForm1>(TWindowPlatform{dialogs, opener, jobs, drag, files, sortDialog,
                                                    listFixWindows, renameToolWindow});
    dialogs.setOwner(form.get());
    sortDialog.setOwner(form.get());
    listFixWindows.setOwner(form.get());
    jobs.setWindow(form.get());
    form->show();
    form->activateWindow();
    // A fatal failure here keeps the test body from running, so no key events are sent to a window
    // that never became active.
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
  }

  void addRows(int count) {
    std::vector<TTrack> rows;
    for (int i = 0; i < count; ++i) {
      // The braces make every text empty; only the location is filled in. The files do not exist
      // on disk, and the rows still carry rsUntouched because the status is given here, not looked
      // up.
      TFieldTexts subItems{};
      const std::string location = "/m/" + std::to_string(i) + ".mp3";
      subItems[TField::location] = location;
      rows.emplace_back(testing::named(std::to_string(i) + ".mp3", subItems), rsUntouched);
    }
    form->rows().appendMany(std::move(rows));
  }

  // A click on the list: it no longer counts as saved.
  void clickList() {
    // Needs at least one row, since the click aims at the centre of the first one.
    QAbstractItemView* view = form->listView()->currentView();
    QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier,
                      view->visualRect(form->model()->index(0, 0)).center());
    // The tests rely on this state: the questions they wait for concern an unsaved list.
    ASSERT_FALSE(form->state().ListSaved);
  }

  // Declared before files and listFixWindows, which take a reference to it in their initialisers.
  TQtDialogs dialogs;
  TRecordingOpener opener;
  TQtJobRunner jobs;
  TQtFileWork files{dialogs};
  TScriptedDragDriver drag;
  TQtSortDialog sortDialog;
  TQtListFixWindows listFixWindows{dialogs};
  TQtRenameToolWindow renameToolWindow;
  // Declared after the platform members, so it is destroyed before them and never outlives a piece
  // it was given.
  std::unique_ptr<TForm1> form;
  testing::TTempDir dir;
};

TEST_F(WindowWithQtDialogsTest, TitlesReachTheDesktopExactlyAsTheCaptions) {
  // Reads the title from the platform window, because Qt can add the application's display name to
  // a title on some desktops, which windowTitle() would not show.
  EXPECT_EQ(testing::platformTitle(form.get()).toStdString(), "Tunevine Version 0.41b");
}

TEST_F(WindowWithQtDialogsTest, OnlyYesOrNoAnswersTheUnsavedQuestion) {
  addRows(2);
  clickList();
  // These start as false and zero, so the checks at the end also fail if the box never appears.
  bool openAfterEsc = false, openAfterCloseRequest = false;
  std::size_t rowsMeanwhile = 0;
  whenShown<QMessageBox>([&](QMessageBox* box) {
    EXPECT_EQ(box->text().toStdString(), "List is not saved, do you want to save it?");
    EXPECT_EQ(testing::platformTitle(box).toStdString(), "Notification");
    // In a box with only Yes and No, QMessageBox by default treats Esc as No, which here would
    // throw the list away. The box must therefore stay open.
    QTest::keyClick(box, Qt::Key_Escape);
    openAfterEsc = box->isVisible();
    // Closes the native window, which is the way a close request from the window manager arrives.
    box->windowHandle()->close();
    openAfterCloseRequest = box->isVisible();
    // Counted before any answer is given: two rows left means that neither attempt was taken as
    // No.
    rowsMeanwhile = form->rows().count();
    // No: the list goes, as the user asked.
    if (box->isVisible()) QTest::mouseClick(box->button(QMessageBox::No), Qt::LeftButton);
  });
  form->action("Newlist1")->trigger();
  EXPECT_TRUE(openAfterEsc);
  EXPECT_TRUE(openAfterCloseRequest);
  EXPECT_EQ(rowsMeanwhile, 2u);
  EXPECT_TRUE(form->rows().empty());
}

TEST_F(WindowWithQtDialogsTest, EscOnTheClosingQuestionCancelsTheClose) {
  addRows(1);
  clickList();
  // Unlike the question about a new list, this one can be left with Esc, and leaving it means
  // staying in the program with the rows intact.
  whenShown<QMessageBox>([](QMessageBox* box) {
    EXPECT_EQ(box->text().toStdString(), "Do you want to save list before quitting?");
    QTest::keyClick(box, Qt::Key_Escape);
  });
  form->close();
  EXPECT_TRUE(form->isVisible());
  EXPECT_EQ(form->rows().count(), 1u);
}

TEST_F(WindowWithQtDialogsTest, AddDialogTakesTypedNamesThatDoNotExistAndSeveralFiles) {
  const std::string a = dir.file("a.mp3"), b = dir.file("b.mp3");
  testing::writeFile(a, "a");
  testing::writeFile(b, "b");
  const std::string gone = dir.file("gone.mp3"), lost = dir.file("lost.mp3");
  // A case uses either typed or clicked: a null typed selects the branch that clicks files.
  struct TCase {
    const char* typed;                 // typed into the name field, then Enter
    std::vector<std::string> clicked;  // else files Ctrl+clicked in the list, then Open
    std::vector<std::string> added;
    std::vector<TRowStatus> statuses;
  };
  // A bare name is resolved against the dialog's folder, and several quoted names in one line
  // become several files, in the order typed. Names without a file are still added, with
  // rsNotFound.
  const TCase cases[] = {
      {"gone.mp3", {}, {gone}, {rsNotFound}},
      {"\"gone.mp3\" \"lost.mp3\"", {}, {gone, lost}, {rsNotFound, rsNotFound}},
      {nullptr, {a, b}, {a, b}, {rsUntouched, rsUntouched}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.typed ? c.typed : "clicked");
    // Each case compares the entire list, so rows of the case before must not remain.
    form->rows().clear();
    whenShown<QFileDialog>([&](QFileDialog* dialog) {
      // The widgets below are found by the object names of Qt's own dialog; a native dialog would
      // not have them.
      EXPECT_TRUE(dialog->testOption(QFileDialog::DontUseNativeDialog));
      EXPECT_EQ(dialog->fileMode(), QFileDialog::ExistingFiles);
      // Typed names are relative, so this has to be set before anything is entered.
      dialog->setDirectory(QString::fromStdString(dir.path()));
      if (c.typed) {
        auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        ASSERT_NE(name, nullptr);
        QTest::keyClicks(name, QString::fromUtf8(c.typed));
        // Open stays available for names that do not exist.
        auto* buttons = dialog->findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"));
        ASSERT_NE(buttons, nullptr);
        EXPECT_TRUE(buttons->button(QDialogButtonBox::Open)->isEnabled());
        QTest::keyClick(name, Qt::Key_Return);
        // Ends the handler for a typed case; what follows is for clicked files only.
        return;
      }
      auto* list = dialog->findChild<QListView*>(QStringLiteral("listView"));
      auto* files = dialog->findChild<QFileSystemModel*>();
      ASSERT_NE(list, nullptr);
      ASSERT_NE(files, nullptr);
      // The folder is read in the background.
      const QModelIndex folder = files->index(QString::fromStdString(dir.path()));
      // Only a.mp3 and b.mp3 were created, so two rows mean the folder is fully listed. Before
      // that, the files have no rectangle to click on.
      ASSERT_TRUE(QTest::qWaitFor([&] { return files->rowCount(folder) == 2; }));
      for (const std::string& file : c.clicked) {
        const QRect at = list->visualRect(files->index(QString::fromStdString(file)));
        // Ctrl adds the file to the selection; a plain click would replace the file chosen before
        // it.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::ControlModifier, at.center());
      }
      auto* buttons = dialog->findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"));
      ASSERT_NE(buttons, nullptr);
      QTest::mouseClick(buttons->button(QDialogButtonBox::Open), Qt::LeftButton);
    });
    form->action("Addmusicfile1")->trigger();
    std::vector<std::string> added;
    std::vector<TRowStatus> statuses;
    for (const TTrack& row : form->rows().tracks()) {
      added.emplace_back(row.location());
      statuses.push_back(row.status());
    }
    // The vectors compare order as well as content, so the files must arrive in the order given.
    EXPECT_EQ(added, c.added);
    EXPECT_EQ(statuses, c.statuses);
  }
}

}  // namespace
}  // namespace tunevine
