// The list fix tool's real windows, offscreen and at the keyboard: the folder choice, and the
// preview over a review with its check boxes, choices and folder prefix.
#include <gtest/gtest.h>

#include <QAbstractItemModelTester>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include "gui/intake/qt_list_fix_windows.h"
#include "gui/intake/relink_preview_dialog.h"
#include "gui/intake/search_folders_dialog.h"
#include "platform/scripted/scripted_dialogs.h"
#include "support/modal_driver.h"
#include "support/temp_dir.h"

namespace tunevine {
namespace {

using testing::makeFolder;
using testing::whenShown;
using testing::writeFile;

// A mnemonic clicks its button a moment after the key, as a click is shown pressed first.
void pressMnemonic(QWidget* dialog, Qt::Key key, const std::function<bool()>& done) {
  // The condition must still be false when the key is pressed, since the wait ends as soon as it
  // holds; one already true would pass without the click having happened. It may take up to two
  // seconds, and a timeout is recorded without ending the test.
  QTest::keyClick(dialog, key, Qt::AltModifier);
  EXPECT_TRUE(QTest::qWaitFor(done, 2000)) << "Alt+" << QKeySequence(key).toString().toStdString();
}

// Reads the folders from the list widget from top to bottom, so comparisons cover order and
// duplicates as the user would see them.
std::vector<std::string> listed(const TSearchFoldersDialog* dialog) {
  std::vector<std::string> folders;
  for (int i = 0; i < dialog->folderList()->count(); ++i) {
    folders.push_back(dialog->folderList()->item(i)->text().toStdString());
  }
  return folders;
}

// The three scripted answers are a new folder, one already listed and a cancel, used up in that
// order by three presses of Alt+A.
TEST(SearchFoldersDialog, OfferedFoldersComeFirstAndTheUserAddsAndRemovesMore) {
  TScriptedDialogs dialogs;
  dialogs.then(std::string("/music/more"))
      .then(std::string("/lists"))
      .then(TScriptedDialogs::TCancel{});
  TQtListFixWindows windows(dialogs);
  // Registered before chooseSearchFolders is called, because that call does not return until the
  // dialog closes; the keys have to be pressed from inside it.
  whenShown<TSearchFoldersDialog>([&](TSearchFoldersDialog* dialog) {
    ASSERT_TRUE(QTest::qWaitForWindowActive(dialog));
    EXPECT_EQ(listed(dialog), std::vector<std::string>{"/lists"});
    EXPECT_EQ(QApplication::focusWidget(), dialog->folderList());
    EXPECT_FALSE(dialog->removeButton()->isEnabled());
    EXPECT_TRUE(dialog->searchButton()->isDefault());
    // Waiting for the count to reach 1, then 2, then 3 keeps the presses apart, so each one has
    // consumed its own answer before the next.
    for (std::size_t asked = 1; asked <= 3; ++asked) {
      pressMnemonic(dialog, Qt::Key_A, [&] { return dialogs.asked().size() == asked; });
    }
    // Listed once each; the folder chosen again is the one selected.
    EXPECT_EQ(listed(dialog), (std::vector<std::string>{"/lists", "/music/more"}));
    EXPECT_EQ(dialog->folderList()->selectedItems().size(), 1);
    // Row 0 is "/lists", selected by the second answer; the cancelled third one leaves that
    // selection as it was, and Alt+R then removes this row.
    EXPECT_EQ(dialog->folderList()->currentRow(), 0);
    pressMnemonic(dialog, Qt::Key_R, [&] { return listed(dialog).size() == 1; });
    EXPECT_EQ(listed(dialog), std::vector<std::string>{"/music/more"});
    // Sent to whichever widget has the focus, so it also checks that Enter reaches the default
    // button from there.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);  // Search
  });
  EXPECT_EQ(windows.chooseSearchFolders({"/lists"}), std::vector<std::string>{"/music/more"});
  ASSERT_EQ(dialogs.asked().size(), 3u);
  EXPECT_EQ(dialogs.asked()[0].title, "Select a directory");
  EXPECT_TRUE(dialogs.unexpected().empty());

  // With nothing to search, Search cannot be chosen; Esc cancels.
  whenShown<TSearchFoldersDialog>([](TSearchFoldersDialog* dialog) {
    EXPECT_FALSE(dialog->searchButton()->isEnabled());
    // Return must not get past the disabled button, so the dialog has to be still visible before
    // Esc closes it.
    QTest::keyClick(dialog, Qt::Key_Return);
    EXPECT_TRUE(dialog->isVisible());
    QTest::keyClick(dialog, Qt::Key_Escape);
  });
  EXPECT_TRUE(windows.chooseSearchFolders({}).empty());
}

// A music folder moved from /old/music to <dir>/new; one album has a copy in <dir>/backup.
class RelinkPreviewDialogTest : public ::testing::Test {
 protected:
  // The three rows cover the three outcomes: the first has two candidates from the search, the
  // second is found only by swapping the prefix, and the third is found by neither.
  void SetUp() override {
    for (const char* folder : {"new", "new/Band", "new/Other", "backup", "backup/Band"}) {
      makeFolder(dir.file(folder));
    }
    for (const char* file : {"new/Band/a.mp3", "new/Other/c.mp3", "backup/Band/a.mp3"}) {
      writeFile(dir.file(file), "x");
    }
    TRelinkPreview preview;
    // The first number is the row's index from zero, so 3, 5 and 9 appear in the table as 4, 6 and
    // 10.
    preview.matches = {
        {3,
         "/old/music/Band/a.mp3",
         {{dir.file("new/Band/a.mp3")}, {dir.file("backup/Band/a.mp3")}},
         2},
        {5, "/old/music/Other/c.mp3", {}, 0},
        {9, "/old/music/e.mp3", {}, 0},
    };
    // Swapping the prefix turns /old/music/Other/c.mp3 into new/Other/c.mp3, which was written
    // above; e.mp3 would become new/e.mp3, which does not exist.
    preview.prefix = {"/old/music/", dir.file("new/")};
    review = TRelinkReview(std::move(preview));
    // Every row with something to take accepted, as the user may leave them.
    review.acceptAll(true);
    // The summary is given and not counted from the disk, so its 4 files need not agree with the
    // three files written above.
    search = {{dir.file("new"), dir.file("backup")}, 4, {{"/locked", "Permission denied"}}};
  }

  std::string cell(const TRelinkPreviewDialog& dialog, int row, int column) const {
    return dialog.model()->index(row, column).data().toString().toStdString();
  }

  // The review is shared with the dialogs, which change it in place; the tests read the user's
  // choices back from this member.
  testing::TTempDir dir;
  TRelinkReview review;
  TRelinkSearchSummary search;
};

TEST_F(RelinkPreviewDialogTest, ShowsTheSearchAndEachMissingRowWithWhatItWouldTake) {
  TRelinkPreviewDialog dialog(review, search);
  // Checks the model's consistency whenever it signals a change and aborts the run on a violation,
  // so it has to live alongside the dialog.
  QAbstractItemModelTester tester(dialog.model(),
                                  QAbstractItemModelTester::FailureReportingMode::Fatal);
  using M = TRelinkPreviewModel;
  // The 2 found are one row matched by the search and one matched by the prefix alone; the
  // unreadable folder is listed with its reason.
  EXPECT_EQ(dialog.findChild<QLabel*>(QStringLiteral("SearchSummary"))->text().toStdString(),
            "Searched 2 folders with 4 files. Rows whose file is missing: 3 (2 found, 1 "
            "not).\nCould not read 1 folder:\n  /locked (Permission denied)");
  const std::vector<std::vector<std::string>> cells = {
      {"4", "/old/music/Band/a.mp3", dir.file("new/Band/a.mp3") + "  [1 of 2]"},
      {"6", "/old/music/Other/c.mp3", dir.file("new/Other/c.mp3") + "  (folder prefix)"},
      {"10", "/old/music/e.mp3", "(no file found)"},
  };
  for (int row = 0; row < 3; ++row) {
    for (int column = 0; column < M::kColumnCount; ++column) {
      EXPECT_EQ(cell(dialog, row, column), cells[row][column]) << row << "," << column;
    }
  }
  const QAbstractItemModel* model = dialog.model();
  EXPECT_EQ(model->index(0, M::kRowColumn).data(Qt::CheckStateRole), Qt::Checked);
  // No check state is given, which is different from an unchecked one: a row with nothing to take
  // shows no check box at all.
  EXPECT_FALSE(model->index(2, M::kRowColumn).data(Qt::CheckStateRole).isValid());
  EXPECT_FALSE(model->flags(model->index(2, M::kRowColumn)) & Qt::ItemIsUserCheckable);
  // The proposal can be edited only where there is something to choose between: row 0 has two
  // candidates, row 1 just the one from the prefix.
  EXPECT_TRUE(model->flags(model->index(0, M::kProposedColumn)) & Qt::ItemIsEditable);
  EXPECT_FALSE(model->flags(model->index(1, M::kProposedColumn)) & Qt::ItemIsEditable);
  EXPECT_EQ(dialog.oldPrefixEdit()->text().toStdString(), "/old/music/");
  EXPECT_EQ(dialog.newPrefixEdit()->text().toStdString(), dir.file("new/"));
  EXPECT_EQ(dialog.acceptedLabel()->text().toStdString(), "2 of 3 rows to relink.");
  EXPECT_TRUE(dialog.applyButton()->isEnabled());
}

// One session by keyboard, in which each step starts from the state the step before left, so the
// order matters: refuse and retake a row, pick a candidate, replace the prefix, then clear, accept
// and apply.
TEST_F(RelinkPreviewDialogTest, TheKeyboardAcceptsChoosesReplacesThePrefixAndApplies) {
  TScriptedDialogs dialogs;
  TQtListFixWindows windows(dialogs);
  whenShown<TRelinkPreviewDialog>([&](TRelinkPreviewDialog* dialog) {
    ASSERT_TRUE(QTest::qWaitForWindowActive(dialog));
    QTableView* table = dialog->table();
    ASSERT_EQ(QApplication::focusWidget(), table);
    QTest::keyClick(table, Qt::Key_Down);
    QTest::keyClick(table, Qt::Key_Space);  // row 6 refused
    EXPECT_FALSE(review.rows()[1].accepted);
    EXPECT_EQ(dialog->acceptedLabel()->text().toStdString(), "1 of 3 rows to relink.");
    QTest::keyClick(table, Qt::Key_Space);  // and taken again
    QTest::keyClick(table, Qt::Key_Up);
    QTest::keyClick(table, Qt::Key_F2);  // the choice of row 4
    // F2 opens an editor that takes the focus, so the combo box is reached through the focus
    // widget; the cast gives null if another widget has it, which the assertion catches before
    // use.
    auto* choice = qobject_cast<QComboBox*>(QApplication::focusWidget());
    ASSERT_NE(choice, nullptr);
    EXPECT_EQ(choice->count(), 2);
    QTest::keyClick(choice, Qt::Key_Down);
    QTest::keyClick(choice, Qt::Key_Return);  // takes it, and does not apply yet
    // Index 1 is the second candidate, the copy in the backup folder; the index counts from zero.
    EXPECT_EQ(review.rows()[0].chosen, 1u);
    EXPECT_TRUE(dialog->isVisible());

    // The backup as the new place: Enter in a prefix replaces it, and does not apply either.
    QTest::keyClick(dialog, Qt::Key_N, Qt::AltModifier);
    ASSERT_EQ(QApplication::focusWidget(), dialog->newPrefixEdit());
    // Typing would otherwise be added to the old prefix instead of replacing it.
    dialog->newPrefixEdit()->selectAll();
    QTest::keyClicks(dialog->newPrefixEdit(), QString::fromStdString(dir.file("backup")));
    QTest::keyClick(dialog->newPrefixEdit(), Qt::Key_Return);
    EXPECT_TRUE(dialog->isVisible());
    // The backup holds only Band/a.mp3, so one of the three old locations maps to an existing
    // file. The prefix is typed without its closing slash and still finds it.
    EXPECT_EQ(dialog->prefixResult()->text().toStdString(), "The new prefix finds 1 file.");
    // This row had its proposal from the old prefix alone. With that gone it has nothing to take
    // and drops out of the accepted count, which falls from 2 to 1.
    EXPECT_EQ(cell(*dialog, 1, TRelinkPreviewModel::kProposedColumn), "(no file found)");
    EXPECT_EQ(dialog->acceptedLabel()->text().toStdString(), "1 of 3 rows to relink.");

    // Alt+U leaves no row accepted, which disables Apply; Alt+L accepts again what can be taken,
    // which enables it; only then can Alt+A apply and close the dialog.
    pressMnemonic(dialog, Qt::Key_U, [&] { return !dialog->applyButton()->isEnabled(); });
    pressMnemonic(dialog, Qt::Key_L, [&] { return dialog->applyButton()->isEnabled(); });
    pressMnemonic(dialog, Qt::Key_A, [&] { return !dialog->isVisible(); });
  });
  EXPECT_TRUE(windows.reviewRelinks(review, search));
  const std::vector<TRelinkChoice> choices = review.acceptedChoices();
  // Accepting everything again brings back only the first row, since the other two have no file;
  // its row number is the index 3, shown to the user as 4.
  ASSERT_EQ(choices.size(), 1u);
  EXPECT_EQ(choices[0].row, 3u);
  EXPECT_EQ(choices[0].newLocation, dir.file("backup/Band/a.mp3"));

  // Esc on the same review makes the call return false, so the caller can tell leaving from
  // applying even while rows are still accepted.
  whenShown<TRelinkPreviewDialog>(
      [](TRelinkPreviewDialog* dialog) { QTest::keyClick(dialog->table(), Qt::Key_Escape); });
  EXPECT_FALSE(windows.reviewRelinks(review, search));
}

}  // namespace
}  // namespace tunevine
