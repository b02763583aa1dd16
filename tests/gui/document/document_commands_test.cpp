// The list as a document, at the keyboard: undo and redo of the steps, the saved state that
// follows what a save writes, "Remove from list" on Delete and moving rows with Ctrl+Up and
// Ctrl+Down.
#include <QAbstractItemView>
#include <QApplication>
#include <QLineEdit>
#include <QTest>

#include "support/form_fixture.h"

namespace tunevine {
namespace {

class DocumentCommandsTest : public testing::TFormTest {
 protected:
  QAbstractItemView* view() const { return form->listView()->currentView(); }
  void keys(const char* sequence) {
    QTest::keySequence(QApplication::focusWidget() ? QApplication::focusWidget() : view(),
                       QKeySequence(QString::fromLatin1(sequence)));
  }
  std::vector<std::string> names() const {
    std::vector<std::string> all;
    for (const TTrack& track : form->rows().tracks()) all.emplace_back(track.fileName());
    return all;
  }
  std::string itemText(const char* name) const { return form->action(name)->text().toStdString(); }
};

// Keyboard edits make the list unsaved, the title shows it, and undoing back to the list as
// saved makes it saved again; check marks and the selection never count.
TEST_F(DocumentCommandsTest, KeyboardEditsMakeTheListUnsavedAndUndoBackMakesItSaved) {
  const std::string list = dir.file("my.m3u");
  testing::writeFile(list, "#EXTM3U\r\n/music/a.mp3\r\n/music/b.mp3\r\n/music/c.mp3\r\n");
  dialogs.then(std::vector<std::string>{list});
  trigger("Open1");
  EXPECT_EQ(form->windowTitle().toStdString(), "my.m3u[*] - Tunevine Version 0.41b");
  EXPECT_FALSE(form->isWindowModified());
  EXPECT_FALSE(form->action("Undo1")->isEnabled());
  EXPECT_EQ(itemText("Undo1"), "&Undo");

  view()->setFocus();
  keys("Ctrl+A");      // the selection: no step
  keys("Ctrl+Alt+A");  // check all: a step, nothing a save writes
  EXPECT_TRUE(form->state().ListSaved);
  EXPECT_EQ(itemText("Undo1"), "&Undo Check all");

  keys("Ctrl+E");  // every row gets the removed mark
  EXPECT_FALSE(form->state().ListSaved);
  EXPECT_TRUE(form->isWindowModified());
  EXPECT_EQ(itemText("Undo1"), "&Undo Remove/Unremove selected");

  keys("Ctrl+Z");
  EXPECT_TRUE(form->state().ListSaved);
  EXPECT_FALSE(form->isWindowModified());
  EXPECT_EQ(cutFlags(), (std::vector<bool>{false, false, false}));
  EXPECT_EQ(itemText("Redo1"), "&Redo Remove/Unremove selected");
  keys("Ctrl+Z");
  EXPECT_EQ(checkedFlags(), (std::vector<bool>{false, false, false}));
  EXPECT_FALSE(form->action("Undo1")->isEnabled()) << form->history().undoName();

  keys("Ctrl+Y");
  keys("Ctrl+Shift+Z");
  EXPECT_EQ(checkedFlags(), (std::vector<bool>{true, true, true}));
  EXPECT_EQ(cutFlags(), (std::vector<bool>{true, true, true}));
  EXPECT_FALSE(form->state().ListSaved);
  EXPECT_FALSE(form->action("Redo1")->isEnabled());

  // New asks, as the list is unsaved; then a new list has nothing to undo.
  dialogs.then(TButton::no);
  keys("Ctrl+N");
  EXPECT_EQ(dialogs.boxTexts().back(), "List is not saved, do you want to save it?");
  EXPECT_TRUE(form->rows().empty());
  EXPECT_FALSE(form->action("Undo1")->isEnabled());
  EXPECT_EQ(form->windowTitle().toStdString(), "Tunevine Version 0.41b");
}

// Delete takes the selected rows out of the list, never their files, as one step; in the
// editor of a name it edits the text as usual.
TEST_F(DocumentCommandsTest, DeleteTakesTheSelectedRowsOutAndUndoPutsThemBack) {
  const std::string a = dir.file("a.mp3");
  testing::writeFile(a, "audio");
  addRows({a, "/m/b.mp3", "/m/c.mp3", "/m/d.mp3"});
  clickRow(1);
  clickRow(3, Qt::ControlModifier);
  view()->setFocus();
  keys("Del");
  EXPECT_EQ(names(), (std::vector<std::string>{"a.mp3", "c.mp3"}));
  EXPECT_FALSE(form->state().ListSaved);
  EXPECT_EQ(itemText("Undo1"), "&Undo Remove from list");
  keys("Ctrl+Z");
  EXPECT_EQ(names(), (std::vector<std::string>{"a.mp3", "b.mp3", "c.mp3", "d.mp3"}));
  EXPECT_EQ(selectedFlags(), (std::vector<bool>{false, true, false, true}));
  EXPECT_TRUE(form->state().ListSaved);

  // The rename's editor: Delete removes a character of the name, and no row goes.
  clickRow(0);
  keys("F2");
  auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
  ASSERT_NE(editor, nullptr);
  editor->setCursorPosition(0);
  editor->deselect();
  QTest::keyClick(editor, Qt::Key_Delete);
  EXPECT_EQ(editor->text().toStdString(), ".mp3");
  EXPECT_EQ(form->rows().count(), 4u);
  QTest::keyClick(editor, Qt::Key_Escape);
  EXPECT_EQ(testing::readFile(a), "audio");
}

TEST_F(DocumentCommandsTest, CtrlUpAndDownMoveTheSelectedRowsAPlace) {
  addRows({"/m/a.mp3", "/m/b.mp3", "/m/c.mp3", "/m/d.mp3", "/m/e.mp3"});
  clickRow(1);
  clickRow(2, Qt::ControlModifier);
  view()->setFocus();
  keys("Ctrl+Up");
  EXPECT_EQ(names(), (std::vector<std::string>{"b.mp3", "c.mp3", "a.mp3", "d.mp3", "e.mp3"}));
  keys("Ctrl+Up");  // at the top already: nothing moves, and nothing is a step
  EXPECT_EQ(names(), (std::vector<std::string>{"b.mp3", "c.mp3", "a.mp3", "d.mp3", "e.mp3"}));
  keys("Ctrl+Down");
  keys("Ctrl+Down");
  keys("Ctrl+Down");
  EXPECT_EQ(names(), (std::vector<std::string>{"a.mp3", "d.mp3", "e.mp3", "b.mp3", "c.mp3"}));
  // The rows moved with their selection and the focus.
  EXPECT_EQ(selectedFlags(), (std::vector<bool>{false, false, false, true, true}));
  EXPECT_EQ(form->rows().focusedIndex(), std::optional<std::size_t>(4));
  EXPECT_EQ(form->selectionModel()->currentIndex().row(), 4);
  EXPECT_FALSE(form->state().ListSaved);
  for (int i = 0; i < 4; ++i) keys("Ctrl+Z");
  EXPECT_EQ(names(), (std::vector<std::string>{"a.mp3", "b.mp3", "c.mp3", "d.mp3", "e.mp3"}));
  EXPECT_FALSE(form->action("Undo1")->isEnabled());
  EXPECT_TRUE(form->state().ListSaved);
}

// Undoing a file command gives the rows back, never the files, and tests the rows on the
// disk again, so no row shows a file that is not there as present.
TEST_F(DocumentCommandsTest, UndoingAMoveTakesBackTheRowsOnlyAndSaysWhereNoFileIs) {
  testing::makeFolder(dir.file("from"));
  testing::makeFolder(dir.file("to"));
  const std::string a = dir.file("from/a.mp3");
  const std::string b = dir.file("from/b.mp3");
  testing::writeFile(a, "a");
  testing::writeFile(b, "b");
  addRows({a, b});
  clickRow(0);
  dialogs.then(dir.file("to"));
  trigger("Move1");
  ASSERT_EQ(form->rows().track(0).location(), dir.file("to/a.mp3"));
  EXPECT_EQ(form->rows().track(0).status(), rsMoved);
  EXPECT_EQ(itemText("Undo1"), "&Undo Move selected (list only)");
  trigger("Undo1");
  EXPECT_EQ(form->rows().track(0).location(), a);
  EXPECT_EQ(form->rows().track(0).status(), rsDeleted);  // its file is not there any more
  EXPECT_EQ(form->rows().track(1).status(), rsUntouched);
  EXPECT_EQ(testing::readFile(dir.file("to/a.mp3")), "a");  // the file stays where it went
  EXPECT_TRUE(form->state().ListSaved);
  trigger("Redo1");
  EXPECT_EQ(form->rows().track(0).location(), dir.file("to/a.mp3"));
  EXPECT_EQ(form->rows().track(0).status(), rsMoved);
}

}  // namespace
}  // namespace tunevine
