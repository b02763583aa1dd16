// "Audio files rename tool..." and Edit > Undo and Redo in the window, the tool's window
// answered by script: which rows it takes, the preview as the pattern is typed, the jobs,
// what the rows show afterwards, and the undo of the tool's batch and of an in-place rename.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QTest>
#include <filesystem>

#include "support/form_fixture.h"
#include "support/tag_block.h"

namespace tunevine {
namespace {

using std::filesystem::exists;
using testing::makeFolder;
using testing::readFile;
using testing::tagBlock;
using testing::writeFile;

class RenameToolTest : public testing::TFormTest {
 protected:
  void SetUp() override {
    TFormTest::SetUp();
    makeFolder(folder);
    writeFile(a, "a" + tagBlock("Waterloo", "Abba"));
    writeFile(b, "b" + tagBlock("Help", "AC/DC"));
    writeFile(c, "c" + tagBlock("Other", "Zed"));
    addRows({a, b, c});
  }
  void select(std::initializer_list<int> rows) {
    form->selectionModel()->clearSelection();
    for (const int row : rows) {
      form->selectionModel()->select(form->model()->index(row, 0),
                                     QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }
  }
  bool undoEnabled() const { return form->action("Undo1")->isEnabled(); }

  const std::string folder = dir.file("music");
  const std::string a = folder + "/a.mp3";
  const std::string b = folder + "/b.mp3";
  const std::string c = folder + "/c.mp3";
};

TEST_F(RenameToolTest, RenamesTheSelectedRowsFilesAndUndoGivesTheNamesBack) {
  EXPECT_FALSE(undoEnabled());
  select({0, 1});
  renameToolWindow.thenRename({"%titel%", "%artist% - %title%"});
  trigger("Filerenametool1");

  ASSERT_EQ(renameToolWindow.previews().size(), 3u);
  EXPECT_EQ(renameToolWindow.offered()[0], "[%artist% - ]%title%");
  const TRenamePreview& typo = renameToolWindow.previews()[1];
  ASSERT_TRUE(typo.error.has_value());
  EXPECT_EQ(typo.error->column, 1u);
  const TRenamePreview& shown = renameToolWindow.previews()[2];
  ASSERT_EQ(shown.plan.size(), 2u);  // the selected rows only
  EXPECT_EQ(shown.plan[1].to, folder + "/AC-DC - Help.mp3");
  EXPECT_EQ(jobs.titles(),
            (std::vector<std::string>{"Audio files rename tool", "Audio files rename tool"}));

  EXPECT_EQ(readFile(folder + "/Abba - Waterloo.mp3").front(), 'a');
  EXPECT_EQ(readFile(folder + "/AC-DC - Help.mp3").front(), 'b');
  EXPECT_FALSE(exists(a));
  EXPECT_EQ(form->rows().track(0).location(), folder + "/Abba - Waterloo.mp3");
  EXPECT_EQ(form->rows().track(1).fileName(), "AC-DC - Help.mp3");
  EXPECT_EQ(form->rows().track(2).location(), c);
  EXPECT_FALSE(form->state().ListSaved);
  EXPECT_TRUE(undoEnabled());

  const std::size_t reportsBefore = jobs.reports().size();
  trigger("Undo1");
  EXPECT_EQ(jobs.titles().back(), "Undo rename");
  ASSERT_GT(jobs.reports().size(), reportsBefore);  // a long undo shows how far it is
  EXPECT_EQ(jobs.reports().back().counts, "2 of 2 files renamed back");
  EXPECT_EQ(jobs.reports().back().percent, 100);
  EXPECT_TRUE(exists(a));
  EXPECT_TRUE(exists(b));
  EXPECT_FALSE(exists(folder + "/Abba - Waterloo.mp3"));
  EXPECT_EQ(form->rows().track(0).location(), a);
  EXPECT_EQ(form->rows().track(1).fileName(), "b.mp3");
  EXPECT_FALSE(undoEnabled());
}

TEST_F(RenameToolTest, WithNoSelectionEveryRowAndWithNoRowsTheWindowStillOpens) {
  select({});
  renameToolWindow.thenCancel({"%filename%-x"});
  trigger("Filerenametool1");
  ASSERT_EQ(renameToolWindow.previews().size(), 2u);
  EXPECT_EQ(renameToolWindow.previews()[1].plan.size(), 3u);
  EXPECT_TRUE(exists(a));  // Cancel renames nothing
  EXPECT_FALSE(undoEnabled());

  form->rows().clear();
  renameToolWindow.thenCancel();
  trigger("Filerenametool1");
  EXPECT_TRUE(renameToolWindow.previews().back().plan.empty());
}

// A file where the pattern wants a folder keeps "a.mp3" from going there: the report counts
// and names it, and the other file is renamed and followed all the same.
TEST_F(RenameToolTest, AFileThatCouldNotBeRenamedIsCountedAndNamedInTheReport) {
  writeFile(folder + "/Abba", "a file, not a folder");
  select({0, 1});
  renameToolWindow.thenRename({"%artist%/%title%"});
  dialogs.then(TButton::ok);
  trigger("Filerenametool1");
  EXPECT_TRUE(exists(a));
  EXPECT_EQ(form->rows().track(0).location(), a);
  EXPECT_EQ(form->rows().track(1).location(), folder + "/AC-DC/Help.mp3");
  ASSERT_EQ(dialogs.boxTexts().size(), 1u);
  const std::string report = dialogs.boxTexts()[0];
  EXPECT_NE(report.find("1 file keeps its name:"), std::string::npos) << report;
  EXPECT_NE(report.find("Cannot rename \"" + a + "\" to \"" + folder + "/Abba/Waterloo.mp3\""),
            std::string::npos)
      << report;
}

// A batch that made a folder: the undo takes the folder away with the names, and the redo
// makes it again and puts the file back in it, the row following each time.
TEST_F(RenameToolTest, RedoRenamesAgainIntoTheFolderTheUndoTookAway) {
  select({1});
  renameToolWindow.thenRename({"%artist%/%title%"});
  trigger("Filerenametool1");
  const std::string renamed = folder + "/AC-DC/Help.mp3";
  ASSERT_TRUE(exists(renamed));

  trigger("Undo1");
  EXPECT_TRUE(exists(b));
  EXPECT_FALSE(exists(folder + "/AC-DC"));
  EXPECT_EQ(form->rows().track(1).location(), b);

  trigger("Redo1");
  EXPECT_EQ(jobs.titles().back(), "Redo rename");
  EXPECT_EQ(readFile(renamed).front(), 'b');
  EXPECT_FALSE(exists(b));
  EXPECT_EQ(form->rows().track(1).location(), renamed);
  EXPECT_EQ(form->rows().track(1).fileName(), "Help.mp3");
  EXPECT_TRUE(dialogs.boxTexts().empty());
  EXPECT_TRUE(undoEnabled());
}

// The renames tell how far they are; Cancel after the first file stops the batch there: that
// file is renamed (and can be taken back), the others keep their names and are named.
TEST_F(RenameToolTest, TheRenamesShowHowFarTheyAreAndCancelStopsThem) {
  select({});
  renameToolWindow.thenRename({"%title%"});
  // The user cancels once the renames (the second job) have reported once.
  jobs.meanwhile(3, [this] { jobs.meanwhile(1, [this] { jobs.requestStop(); }); });
  dialogs.then(TButton::ok);
  trigger("Filerenametool1");
  EXPECT_EQ(jobs.reports().back().counts, "1 of 3 files renamed");
  EXPECT_EQ(form->rows().track(0).location(), folder + "/Waterloo.mp3");
  EXPECT_TRUE(exists(b));
  EXPECT_TRUE(exists(c));
  ASSERT_EQ(dialogs.boxTexts().size(), 1u);
  const std::string report = dialogs.boxTexts()[0];
  EXPECT_NE(report.find("2 files keep their names:"), std::string::npos) << report;
  EXPECT_NE(report.find("stopped before \"" + b + "\""), std::string::npos) << report;
  EXPECT_TRUE(undoEnabled());
  trigger("Undo1");
  EXPECT_TRUE(exists(a));
}

TEST_F(RenameToolTest, AFileChangedAfterTheRenameStaysAndTheReportNamesIt) {
  select({0, 1});
  renameToolWindow.thenRename({"%title%"});
  trigger("Filerenametool1");
  writeFile(folder + "/Help.mp3", "changed since");
  dialogs.then(TButton::ok);
  trigger("Undo1");
  EXPECT_TRUE(exists(a));
  EXPECT_EQ(readFile(folder + "/Help.mp3"), "changed since");
  EXPECT_EQ(form->rows().track(1).location(), folder + "/Help.mp3");
  ASSERT_EQ(dialogs.boxTexts().size(), 1u);
  EXPECT_NE(dialogs.boxTexts()[0].find("1 file was not renamed back:"), std::string::npos);
  EXPECT_NE(dialogs.boxTexts()[0].find("\"" + folder + "/Help.mp3\" was changed"),
            std::string::npos)
      << dialogs.boxTexts()[0];
}

// F2's rename is a step of the history as the tool's batch is: undone at once, or after the
// steps that came after it are undone first.
TEST_F(RenameToolTest, TheInPlaceRenameIsUndoneTooAfterTheStepsAfterIt) {
  for (const bool addRowBetween : {false, true}) {
    SCOPED_TRACE(addRowBetween ? "a row added in between" : "undone at once");
    form->selectionModel()->setCurrentIndex(
        form->model()->index(0, 0),
        QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    trigger("Rename1");
    auto* editor = qobject_cast<QLineEdit*>(
        form->listView()->currentView()->indexWidget(form->model()->index(0, 0)));
    ASSERT_NE(editor, nullptr);
    editor->selectAll();
    QTest::keyClicks(editor, QStringLiteral("renamed.mp3"));
    QTest::keyClick(editor, Qt::Key_Return);
    ASSERT_TRUE(QTest::qWaitFor([this] { return !form->captionEdit().busy(); }, 5000));
    ASSERT_EQ(form->rows().track(0).location(), folder + "/renamed.mp3");
    EXPECT_TRUE(undoEnabled());
    EXPECT_EQ(form->history().undoName(), "Rename file");
    if (addRowBetween) {
      addByCommand({dir.file("another.mp3")});
      trigger("Undo1");  // the row added goes first
      EXPECT_EQ(form->rows().count(), 3u);
      EXPECT_EQ(form->rows().track(0).location(), folder + "/renamed.mp3");
    }
    trigger("Undo1");
    EXPECT_EQ(form->rows().track(0).location(), a);
    EXPECT_TRUE(exists(a));
    EXPECT_FALSE(exists(folder + "/renamed.mp3"));
  }
}

}  // namespace
}  // namespace tunevine
