// Renaming a row's file by editing its name in place: the roads that open the edit, in
// every view, what a committed, abandoned or refused edit does to the file and the row, and
// the clicks that must not open it.
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QLineEdit>
#include <QMenu>
#include <QStyleHints>
#include <QTest>
#include <QToolButton>
#include <filesystem>

#include "support/form_fixture.h"
#include "support/track_edits.h"

namespace tunevine {
namespace {

using std::filesystem::exists;
using testing::makeFolder;
using testing::readFile;
using testing::writeFile;

class RenameEditTest : public testing::TFormTest {
 protected:
  void SetUp() override {
    TFormTest::SetUp();
    // A click on a name waits this long for a second one before it opens the edit.
    savedInterval_ = QGuiApplication::styleHints()->mouseDoubleClickInterval();
    // Short, because the click cases wait longer than this to see whether an edit opens. The
    // setting holds for the whole application, so TearDown has to put the old one back for the
    // tests that follow.
    QGuiApplication::styleHints()->setMouseDoubleClickInterval(150);
    makeFolder(folder);
    dialogs.whenAsked(
        [this](const TScriptedDialogs::TAsked&) { enabledWhenAsked.push_back(form->isEnabled()); });
    newSongs();
  }
  void TearDown() override {
    QGuiApplication::styleHints()->setMouseDoubleClickInterval(savedInterval_);
    TFormTest::TearDown();
  }

  // Rows a.mp3 and b.mp3 for new files; row 0 selected and focused.
  void newSongs() {
    form->rows().clear();
    std::filesystem::remove_all(folder);
    makeFolder(folder);
    writeFile(a, "song a");
    writeFile(b, "song b");
    addRows({a, b});
    focus(0);
  }
  void focus(int row,
             QItemSelectionModel::SelectionFlags how = QItemSelectionModel::ClearAndSelect) {
    form->selectionModel()->setCurrentIndex(form->model()->index(row, 0),
                                            how | QItemSelectionModel::Rows);
  }
  QAbstractItemView* view() const { return form->listView()->currentView(); }
  // The open editor of the row's name, or null.
  QLineEdit* editor(int row) const {
    return qobject_cast<QLineEdit*>(view()->indexWidget(form->model()->index(row, 0)));
  }
  // The cells that take an edit now.
  std::vector<std::pair<int, int>> editableCells() const {
    std::vector<std::pair<int, int>> cells;
    for (int row = 0; row < form->model()->rowCount(); ++row) {
      for (int column = 0; column < form->model()->columnCount(); ++column) {
        if (form->model()->flags(form->model()->index(row, column)) & Qt::ItemIsEditable) {
          cells.emplace_back(row, column);
        }
      }
    }
    return cells;
  }
  // Types the text over the whole name and ends the edit with the key, then waits for
  // the rename that follows.
  void finishEdit(int row, const QString& text, Qt::Key key = Qt::Key_Return) {
    QLineEdit* open = editor(row);
    ASSERT_NE(open, nullptr);
    open->selectAll();
    QTest::keyClick(open, Qt::Key_Backspace);
    QTest::keyClicks(open, text);
    QTest::keyClick(open, key);
    // The editor commits and closes after the key, and the rename follows after that.
    EXPECT_TRUE(QTest::qWaitFor([this] { return !form->captionEdit().busy(); }, 5000));
  }
  void expectRowUnchanged(int row, const std::string& path) {
    const TTrack& r = form->rows().track(static_cast<std::size_t>(row));
    EXPECT_EQ(r.location(), path);
    EXPECT_EQ(r.fileName(), path.substr(folder.size() + 1));
    EXPECT_EQ(r.status(), rsUntouched);
  }

  // Must stay above a and b, which are built from it: members are initialised in the order of
  // their declaration.
  const std::string folder = dir.file("music");
  const std::string a = folder + "/a.mp3";
  const std::string b = folder + "/b.mp3";
  std::vector<bool> enabledWhenAsked;

 private:
  int savedInterval_ = 0;
};

TEST_F(RenameEditTest, EveryRoadEditsTheFocusedRowsNameInEveryViewAndEnterRenamesTheFile) {
  struct TCase {
    const char* view;
    const char* road;
  } cases[] = {
      {"Report1", "Ctrl+R"},      {"List1", "F2"}, {"Icon1", "menu"}, {"SmallIcon1", "popup"},
      {"Report1", "tool button"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(std::string(c.view) + ", " + c.road);
    newSongs();
    trigger(c.view);
    // With several rows selected, only the focused one is edited.
    focus(0);
    focus(1, QItemSelectionModel::Select);
    const std::string road = c.road;
    if (road == "menu") {
      trigger("Rename1");
    } else if (road == "popup") {
      form->popupMenu()->findChild<QAction*>(QStringLiteral("Rename2"))->trigger();
    } else if (road == "tool button") {
      QTest::mouseClick(form->findChild<QToolButton*>(QStringLiteral("ToolButton_Rename1")),
                        Qt::LeftButton);
    } else {
      QTest::keySequence(view(), QKeySequence(QString::fromLatin1(c.road)));
    }
    ASSERT_NE(editor(1), nullptr);
    EXPECT_EQ(editor(1)->text(), QStringLiteral("b.mp3"));
    EXPECT_EQ(editor(1)->selectedText(), QStringLiteral("b"));
    EXPECT_EQ(editableCells(), (std::vector<std::pair<int, int>>{{1, 0}}));

    finishEdit(1, QStringLiteral("new name.mp3"));

    const std::string renamed = folder + "/new name.mp3";
    EXPECT_EQ(readFile(renamed), "song b");
    EXPECT_FALSE(exists(b));
    const TTrack& row = form->rows().track(1);
    EXPECT_EQ(row.location(), renamed);
    EXPECT_EQ(row.fileName(), "new name.mp3");
    EXPECT_EQ(row.status(), rsUntouched);
    expectRowUnchanged(0, a);
    EXPECT_EQ(editor(1), nullptr);
    EXPECT_TRUE(editableCells().empty());
    // The row points at the renamed file: a change a save writes.
    EXPECT_FALSE(form->state().ListSaved);
  }
  EXPECT_TRUE(dialogs.asked().empty());
}

TEST_F(RenameEditTest, TheNameBeforeTheExtensionIsSelectedSoTypingKeepsTheExtension) {
  const struct {
    const char* name;
    const char* selected;
    const char* typed;
    const char* renamed;
  } cases[] = {
      {"song.live.flac", "song.live", "x", "x.flac"},
      {".hidden", ".hidden", "shown", "shown"},
      {"README", "README", "notes", "notes"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    form->rows().clear();
    const std::string path = folder + "/" + c.name;
    writeFile(path, "x");
    addRows({path});
    focus(0);
    trigger("Rename1");
    ASSERT_NE(editor(0), nullptr);
    EXPECT_EQ(editor(0)->selectedText().toStdString(), c.selected);
    QTest::keyClicks(editor(0), QString::fromLatin1(c.typed));
    QTest::keyClick(editor(0), Qt::Key_Return);
    EXPECT_TRUE(QTest::qWaitFor([this] { return !form->captionEdit().busy(); }, 5000));
    EXPECT_EQ(form->rows().track(0).location(), folder + "/" + c.renamed);
    EXPECT_EQ(readFile(folder + "/" + c.renamed), "x");
  }
}

TEST_F(RenameEditTest, EscAbandonsTheEditAndAnUnchangedNameDoesNothing) {
  for (const Qt::Key key : {Qt::Key_Escape, Qt::Key_Return}) {
    trigger("Rename1");
    // Esc follows a name that was really changed, so it has something to throw away. Enter follows
    // the old name typed again, which is committed but must lead to no file request.
    finishEdit(0, key == Qt::Key_Escape ? QStringLiteral("x.mp3") : QStringLiteral("a.mp3"), key);
    EXPECT_EQ(editor(0), nullptr);
    EXPECT_TRUE(editableCells().empty());
  }
  EXPECT_TRUE(fileWork.requests().empty());
  EXPECT_TRUE(exists(a));
  expectRowUnchanged(0, a);
  EXPECT_TRUE(dialogs.asked().empty());
}

TEST_F(RenameEditTest, NoEditWithoutASelectedRow) {
  form->selectionModel()->clearSelection();
  ASSERT_TRUE(form->rows().focusedIndex().has_value());
  trigger("Rename1");
  EXPECT_EQ(editor(0), nullptr);
  EXPECT_TRUE(editableCells().empty());
}

// The four names are refused before any file work is requested, so the same file and rows serve
// all the rounds.
TEST_F(RenameEditTest, ANameThatIsNoFileNameIsRefusedAndNothingChanges) {
  struct TCase {
    const char* name;
    const char* reason;
  } cases[] = {
      {"", "the new name is empty"},
      {".", "names the folder itself"},
      {"..", "names the folder above"},
      {"x/y.mp3", "a file name cannot hold \"/\""},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.name);
    dialogs.clearRecord();
    // Emptied because the check below expects exactly one question in each round.
    enabledWhenAsked.clear();
    dialogs.then(TButton::ok);
    trigger("Rename1");
    finishEdit(0, QString::fromLatin1(c.name));

    ASSERT_EQ(dialogs.asked().size(), 1u);
    const TMessageBox& box = dialogs.asked()[0].box;
    EXPECT_EQ(box.caption, "Error");
    EXPECT_TRUE(box.text.starts_with("Cannot rename \"a.mp3\"")) << box.text;
    EXPECT_NE(box.text.find(c.reason), std::string::npos) << box.text;
    // One question, asked while the window was disabled.
    EXPECT_EQ(enabledWhenAsked, std::vector<bool>{false});
    EXPECT_TRUE(form->isEnabled());
  }
  EXPECT_TRUE(fileWork.requests().empty());
  EXPECT_EQ(readFile(a), "song a");
  expectRowUnchanged(0, a);
}

TEST_F(RenameEditTest, ANameTakenInTheFolderIsReplacedOnlyOnTheAnswer) {
  for (const TButton answer : {TButton::skip, TButton::replace}) {
    SCOPED_TRACE(answer == TButton::skip ? "Skip" : "Replace");
    newSongs();
    dialogs.clearRecord();
    enabledWhenAsked.clear();
    dialogs.then(answer);
    trigger("Rename1");
    finishEdit(0, QStringLiteral("b.mp3"));

    ASSERT_EQ(dialogs.boxTexts().size(), 1u);
    EXPECT_NE(dialogs.boxTexts()[0].find("already holds a file named \"b.mp3\""),
              std::string::npos);
    EXPECT_EQ(enabledWhenAsked, std::vector<bool>{false});
    const bool replaced = answer == TButton::replace;
    EXPECT_EQ(readFile(b), replaced ? "song a" : "song b");
    EXPECT_EQ(exists(a), !replaced);
    // The row follows its file, and its name is the name of that file.
    EXPECT_EQ(form->rows().track(0).location(), replaced ? b : a);
    EXPECT_EQ(form->rows().track(0).fileName(), replaced ? "b.mp3" : "a.mp3");
    EXPECT_EQ(form->model()->index(0, 0).data().toString(),
              replaced ? QStringLiteral("b.mp3") : QStringLiteral("a.mp3"));
    EXPECT_TRUE(form->isEnabled());
  }
}

// A name that is not UTF-8 shows as Latin-1; what the user did not touch keeps its bytes,
// and what was typed shows as typed, or the edit is refused.
TEST_F(RenameEditTest, ANameThatIsNotUtf8KeepsTheBytesTheUserLeftAlone) {
  const std::string old = folder + "/caf\xe9.mp3";
  struct TCase {
    const char* what;
    int at;  // where the cursor goes in "café.mp3"; -1: over the whole name
    QString typed;
    std::string renamedTo;  // empty: refused
  };
  const TCase cases[] = {
      {"words added", 4, QStringLiteral(" live"), "caf\xe9 live.mp3"},
      {"a Latin-1 letter added", 4, QStringLiteral("\u00fc"), "caf\xe9\xfc.mp3"},
      {"the old bytes all replaced", -1, QStringLiteral("n\u00e9e.mp3"),
       "n\xc3\xa9"
       "e.mp3"},
      {"a letter Latin-1 cannot write", 4, QStringLiteral("\u20ac"), ""},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.what);
    form->rows().clear();
    std::filesystem::remove_all(folder);
    makeFolder(folder);
    writeFile(old, "song");
    addRows({old});
    focus(0);
    dialogs.clearRecord();
    if (c.renamedTo.empty()) dialogs.then(TButton::ok);
    trigger("Rename1");
    QLineEdit* open = editor(0);
    ASSERT_NE(open, nullptr);
    EXPECT_EQ(open->text(), QStringLiteral("caf\u00e9.mp3"));
    if (c.at < 0) {
      open->selectAll();
    } else {
      open->setCursorPosition(c.at);
    }
    // What typing puts in (the test's key clicks take only ASCII).
    open->insert(c.typed);
    QTest::keyClick(open, Qt::Key_Return);
    EXPECT_TRUE(QTest::qWaitFor([this] { return !form->captionEdit().busy(); }, 5000));

    if (c.renamedTo.empty()) {
      EXPECT_TRUE(exists(old));
      ASSERT_EQ(dialogs.boxTexts().size(), 1u);
      EXPECT_NE(dialogs.boxTexts()[0].find("not UTF-8"), std::string::npos);
      EXPECT_EQ(dialogs.asked()[0].box.caption, "Error");
      EXPECT_EQ(form->rows().track(0).fileName(), "caf\xe9.mp3");
    } else {
      EXPECT_FALSE(exists(old));
      EXPECT_EQ(readFile(folder + "/" + c.renamedTo), "song");
      EXPECT_EQ(form->rows().track(0).location(), folder + "/" + c.renamedTo);
      EXPECT_EQ(form->rows().track(0).fileName(), c.renamedTo);
      EXPECT_TRUE(dialogs.asked().empty());
    }
  }
}

TEST_F(RenameEditTest, AnEditEndedWhileAJobRunsRenamesOnlyOnceTheJobHasEnded) {
  trigger("Rename1");
  bool renamedDuringJob = true;
  jobs.run({"Adding files", [&](IJobControl&) {
              // The focus leaves the edit for a command that runs a job, say.
              QLineEdit* open = editor(0);
              open->setText(QStringLiteral("later.mp3"));
              QTest::keyClick(open, Qt::Key_Return);
              QTest::qWait(200);
              renamedDuringJob = exists(folder + "/later.mp3");
            }});
  EXPECT_FALSE(renamedDuringJob);
  EXPECT_TRUE(QTest::qWaitFor([this] { return !form->captionEdit().busy(); }, 5000));
  EXPECT_EQ(readFile(folder + "/later.mp3"), "song a");
  EXPECT_EQ(form->rows().track(0).location(), folder + "/later.mp3");
  EXPECT_TRUE(dialogs.asked().empty());
}

// A click on the name of the focused, selected row opens the edit, once it is clear that it
// is a click; nothing else with the mouse does.
TEST_F(RenameEditTest, OnlyAPlainClickOnTheNameOfTheFocusedSelectedRowOpensTheEdit) {
  const auto nameAt = [this](int row) {
    const QRect item = view()->visualRect(form->model()->index(row, 0));
    // The icon view writes the name under the picture; the others beside it.
    return form->listView()->viewStyle() == TViewStyle::vsIcon
               ? QPoint(item.center().x(), item.bottom() - 3)
               : item.center();
  };
  // Whether an edit opens within the wait for a second click and some time to spare.
  const auto editOpens = [this] {
    return QTest::qWaitFor([this] { return editor(0) != nullptr || editor(1) != nullptr; },
                           QGuiApplication::styleHints()->mouseDoubleClickInterval() + 400);
  };
  struct TCase {
    const char* view;
    const char* gesture;
    bool opens;
  } cases[] = {
      {"Report1", "click", true},
      {"List1", "click", true},
      {"Icon1", "click", true},
      {"SmallIcon1", "click", true},
      {"Report1", "click on another row", false},
      {"Report1", "Shift+click", false},
      {"Report1", "double-click", false},
      {"Report1", "click on the check box", false},
      {"List1", "click on the check box", false},
      {"Report1", "drag away and back", false},
      {"Report1", "rubber band from below the rows", false},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(std::string(c.view) + ", " + c.gesture);
    trigger(c.view);
    focus(0);
    testing::changeTrack(form->rows(), 0, [](TTrack& row) { row.setChecked(false); });
    opener.clear();
    QWidget* viewport = view()->viewport();
    const QPoint name = nameAt(0);
    const std::string gesture = c.gesture;
    if (gesture == "click") {
      QTest::mouseClick(viewport, Qt::LeftButton, Qt::NoModifier, name);
    } else if (gesture == "click on another row") {
      QTest::mouseClick(viewport, Qt::LeftButton, Qt::NoModifier, nameAt(1));
    } else if (gesture == "Shift+click") {
      QTest::mouseClick(viewport, Qt::LeftButton, Qt::ShiftModifier, name);
    } else if (gesture == "double-click") {
      // As the desktop sends one: press, release, press, double-click, release.
      QTest::mouseClick(viewport, Qt::LeftButton, Qt::NoModifier, name);
      QTest::mousePress(viewport, Qt::LeftButton, Qt::NoModifier, name);
      QTest::mouseDClick(viewport, Qt::LeftButton, Qt::NoModifier, name);
      QTest::mouseRelease(viewport, Qt::LeftButton, Qt::NoModifier, name);
      EXPECT_EQ(opener.opened(), std::vector<std::string>{a});
    } else if (gesture == "click on the check box") {
      const QRect item = view()->visualRect(form->model()->index(0, 0));
      QTest::mouseClick(viewport, Qt::LeftButton, Qt::NoModifier,
                        QPoint(item.left() + 10, item.center().y()));
      EXPECT_TRUE(form->rows().track(0).checked()) << "the click missed the check box";
    } else if (gesture == "drag away and back") {
      QTest::mousePress(viewport, Qt::LeftButton, Qt::NoModifier, name);
      QTest::mouseMove(viewport, name + QPoint(0, 40));
      QTest::mouseMove(viewport, name);
      QTest::mouseRelease(viewport, Qt::LeftButton, Qt::NoModifier, name);
    } else {
      const QPoint below(name.x(), nameAt(1).y() + 60);
      QTest::mousePress(viewport, Qt::LeftButton, Qt::NoModifier, below);
      QTest::mouseMove(viewport, name);
      QTest::mouseRelease(viewport, Qt::LeftButton, Qt::NoModifier, name);
    }
    const bool opened = editOpens();
    EXPECT_EQ(opened, c.opens);
    if (opened) finishEdit(editor(0) ? 0 : 1, QString(), Qt::Key_Escape);
  }
  EXPECT_TRUE(fileWork.requests().empty());
}

}  // namespace
}  // namespace tunevine
