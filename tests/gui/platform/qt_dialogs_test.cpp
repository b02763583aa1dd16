// The Qt side of the dialogs and the opener: what the user is shown and what comes back.
#include "platform/qt/qt_dialogs.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QInputDialog>
#include <QLabel>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QTest>
#include <QUrl>
#include <QWindow>
#include <optional>
#include <utility>

#include "gui/app/application_identity.h"
#include "platform/qt/native_text.h"
#include "platform/qt/qt_opener.h"
#include "support/modal_driver.h"
#include "support/temp_dir.h"

namespace tunevine {
namespace {

using testing::whenShown;

// The last two cases have labels that already carry a pattern in brackets; it must be replaced,
// not shown twice. Semicolons become spaces, which is how Qt separates the patterns of one filter,
// and "*.*" becomes a plain "*".
TEST(QtDialogs, NameFiltersShowLabelsWithTheirPatterns) {
  struct TCase {
    TFileFilter filter;
    const char* shown;
  };
  const TCase cases[] = {
      {{"M3U Files", "*.m3u"}, "M3U Files (*.m3u)"},
      {{"All files", "*.*"}, "All files (*)"},
      {{"MP3 files (*.mp3)", "*.mp3"}, "MP3 files (*.mp3)"},
      {{"Audio files (*.mp3; *.wma; *.wav)", "*.mp3;*.wma;*.wav"},
       "Audio files (*.mp3 *.wma *.wav)"},
  };
  for (const TCase& c : cases) EXPECT_EQ(qtNameFilter(c.filter).toStdString(), c.shown);
}

TEST(QtDialogs, BoxesShowTheirCaptionIconButtonsAndNoAsDefault) {
  // The application's identity is set first, so the titles are checked as they come out with it in
  // place.
  describeApplication();
  TQtDialogs dialogs;
  // The box is modal and askQuestion returns only once it is answered, so the script that answers
  // has to be queued before the call. The other tests of dialogs here follow the same order.
  whenShown<QMessageBox>([](QMessageBox* box) {
    EXPECT_EQ(testing::platformTitle(box).toStdString(), "Notification");
    EXPECT_EQ(box->text(), QStringLiteral("Do you really want to quit?"));
    EXPECT_EQ(box->icon(), QMessageBox::Question);
    EXPECT_EQ(box->defaultButton(), box->button(QMessageBox::No));
    EXPECT_EQ(box->buttons().size(), 2);
    // Return presses the default button, so the answer No below also proves that the default works
    // from the keyboard.
    QTest::keyClick(box, Qt::Key_Return);
  });
  EXPECT_EQ(askQuestion(dialogs, "Do you really want to quit?", {TButton::yes, TButton::no}),
            TButton::no);

  whenShown<QMessageBox>([](QMessageBox* box) {
    EXPECT_EQ(testing::platformTitle(box).toStdString(), "Error");
    EXPECT_EQ(box->text(), QStringLiteral("Unknown file type."));
    EXPECT_EQ(box->icon(), QMessageBox::Critical);
    EXPECT_EQ(box->buttons().size(), 1);
    box->button(QMessageBox::Ok)->click();
  });
  showErrorBox(dialogs, "Unknown file type.");

  whenShown<QMessageBox>([](QMessageBox* box) {
    EXPECT_EQ(testing::platformTitle(box).toStdString(), "List fix tool");
    EXPECT_EQ(box->icon(), QMessageBox::Information);
    EXPECT_EQ(box->buttons().size(), 1);
    // Escape closes this box because its single button also serves as its escape button.
    QTest::keyClick(box, Qt::Key_Escape);
  });
  showInformationBox(dialogs, "List fix tool", "Nothing to fix.");
}

// Esc and the frame's close request do what escapeButtonOf says: give the escape button,
// or, where there is none, nothing at all, leaving the box open until a button answers.
TEST(QtDialogs, EscapeAndTheCloseRequestAnswerOnlyBoxesWithAnEscapeButton) {
  struct TCase {
    const char* what;
    std::vector<TButton> buttons;
    bool byCloseRequest;  // else by Esc
    // Both what escapeButtonOf must say and what the box must answer; without a value the box has
    // to stay open.
    std::optional<TButton> escape;
  };
  const TCase cases[] = {
      {"Yes/No, Esc", {TButton::yes, TButton::no}, false, std::nullopt},
      {"Yes/No, close request", {TButton::yes, TButton::no}, true, std::nullopt},
      {"Yes/No/Cancel, Esc", {TButton::yes, TButton::no, TButton::cancel}, false, TButton::cancel},
      {"Yes/No/Cancel, close request",
       {TButton::yes, TButton::no, TButton::cancel},
       true,
       TButton::cancel},
      {"OK, Esc", {TButton::ok}, false, TButton::ok},
  };
  TQtDialogs dialogs;
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.what);
    const TMessageBox asked{"Notification", "Really?", TBoxIcon::question, c.buttons, c.buttons[0]};
    EXPECT_EQ(escapeButtonOf(asked), c.escape);
    bool stayedOpen = false;
    whenShown<QMessageBox>([&](QMessageBox* box) {
      if (c.byCloseRequest) {
        // Closes the native window rather than the widget, so the request arrives the way one from
        // the window frame does.
        box->windowHandle()->close();
      } else {
        QTest::keyClick(box, Qt::Key_Escape);
      }
      // Read straight after the key or the request, before anything else can close the box. If it
      // is still open, the script has to press a button itself, or messageBox would not return.
      stayedOpen = box->isVisible();
      // Only a button answers now; this one is not the escape button.
      if (stayedOpen) box->button(QMessageBox::Yes)->click();
    });
    const TButton answer = dialogs.messageBox(asked);
    EXPECT_EQ(stayedOpen, !c.escape.has_value());
    // A Yes/No box ignores Escape and gives the Yes clicked by the script; a Yes/No/Cancel box
    // gives Cancel without any click.
    EXPECT_EQ(answer, c.escape.value_or(TButton::yes));
  }
}

TEST(QtDialogs, AReportOfHundredsOfFilesFitsTheScreenAndScrolls) {
  std::vector<std::string> items;
  for (int i = 0; i < 300; ++i) {
    // The folder name of 200 letters makes each entry wider than the list, which the check of the
    // elision below depends on.
    items.push_back("Cannot copy \"/music/" + std::string(200, 'd') + "/" + std::to_string(i) +
                    ".mp3\". No space left on device");
  }
  TQtDialogs dialogs;
  // Expectations inside the script count only if it runs; this flag proves that the box came up
  // and was looked at.
  bool checked = false;
  whenShown<QMessageBox>([&](QMessageBox* box) {
    checked = true;
    // The available geometry leaves out the space taken by panels and docks, so the box must fit
    // in what the user can really see.
    const QRect screen = box->screen()->availableGeometry();
    EXPECT_LE(box->width(), screen.width());
    EXPECT_LE(box->height(), screen.height());
    EXPECT_EQ(box->text().toStdString(), "300 files could not be copied:");
    auto* list = box->findChild<QListWidget*>(QStringLiteral("ReportList"));
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->count(), 300);
    // The item keeps its whole text, since eliding affects only the painting, and the tool tip
    // gives the user the part that is cut.
    EXPECT_EQ(list->item(299)->text().toStdString(), items[299]);
    EXPECT_EQ(list->item(299)->toolTip().toStdString(), items[299]);
    // A maximum above zero means that there is more than fits, so the list scrolls instead of
    // growing the box.
    EXPECT_GT(list->verticalScrollBar()->maximum(), 0);
    // A long name is cut in its middle rather than widening the box or scrolling sideways.
    EXPECT_EQ(list->textElideMode(), Qt::ElideMiddle);
    EXPECT_GT(list->fontMetrics().horizontalAdvance(list->item(0)->text()),
              list->viewport()->width());
    // The summary comes first, the list below it, the button below the list, all on screen.
    QAbstractButton* ok = box->button(QMessageBox::Ok);
    ASSERT_NE(ok, nullptr);
    // The button's own coordinates are mapped to the desktop's, as the screen rectangle is given
    // in those.
    const QRect okOnScreen(ok->mapToGlobal(QPoint(0, 0)), ok->size());
    EXPECT_TRUE(screen.contains(okOnScreen)) << okOnScreen.y() << " " << screen.height();
    // This is the object name Qt itself gives to the label that holds a message box's text.
    const auto* text = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
    // The widgets need not share a parent, so their positions are mapped into the box before they
    // are compared.
    EXPECT_LT(text->mapTo(box, QPoint(0, 0)).y(), list->mapTo(box, QPoint(0, 0)).y());
    EXPECT_LT(list->mapTo(box, QPoint(0, list->height())).y(), ok->mapTo(box, QPoint(0, 0)).y());
    ok->click();
  });
  showErrorReport(dialogs, "300 files could not be copied:", items);
  EXPECT_TRUE(checked);
}

TEST(QtDialogs, OpenDialogStartsInTheFolderWithTheFirstFilterAndGivesTheChosenName) {
  testing::TTempDir dir;
  testing::writeFile(dir.file("a.m3u"), "#EXTM3U\r\n");
  TQtDialogs dialogs;
  whenShown<QFileDialog>([&](QFileDialog* dialog) {
    EXPECT_EQ(dialog->acceptMode(), QFileDialog::AcceptOpen);
    EXPECT_EQ(dialog->directory().absolutePath().toStdString(), dir.path());
    EXPECT_EQ(dialog->nameFilters(),
              QStringList({QStringLiteral("M3U Files (*.m3u)"), QStringLiteral("All files (*)")}));
    EXPECT_EQ(dialog->selectedNameFilter().toStdString(), "M3U Files (*.m3u)");
    // A name at which nothing exists may be given to the list dialog.
    EXPECT_EQ(dialog->fileMode(), QFileDialog::AnyFile);
    // No such file was written, so the name stands for one typed by the user.
    dialog->selectFile(QStringLiteral("typed.m3u"));
    // QFileDialog makes accept protected while QDialog has it public. The cast only gets past
    // that; the call is virtual and still runs the file dialog's own version.
    static_cast<QDialog*>(dialog)->accept();
  });
  const auto chosen =
      dialogs.openFiles({{{"M3U Files", "*.m3u"}, {"All files", "*.*"}}, dir.path(), {}, false});
  // The bare name comes back as a full path in the folder the dialog showed.
  EXPECT_EQ(chosen, std::vector<std::string>{dir.file("typed.m3u")});

  // A cancelled dialog gives an empty list, not a list with an empty name.
  whenShown<QFileDialog>([](QFileDialog* dialog) { dialog->reject(); });
  EXPECT_TRUE(dialogs.openFiles({{{"M3U Files", "*.m3u"}}, dir.path(), {}, false}).empty());
}

TEST(QtDialogs, SaveDialogShowsTheLastNameAndLeavesOverwriteAndExtensionToTheProgram) {
  testing::TTempDir dir;
  TQtDialogs dialogs;
  whenShown<QFileDialog>([&](QFileDialog* dialog) {
    EXPECT_EQ(dialog->acceptMode(), QFileDialog::AcceptSave);
    EXPECT_TRUE(dialog->testOption(QFileDialog::DontConfirmOverwrite));
    EXPECT_TRUE(dialog->defaultSuffix().isEmpty());
    EXPECT_EQ(dialog->nameFilters(), QStringList({QStringLiteral("M3U files (*.m3u)")}));
    // The last name is already selected when the dialog opens, and its folder comes from the path,
    // as no starting folder is passed below.
    ASSERT_EQ(dialog->selectedFiles().size(), 1);
    EXPECT_EQ(dialog->selectedFiles().front().toStdString(), dir.file("last.m3u"));
    dialog->selectFile(QStringLiteral("noext"));
    static_cast<QDialog*>(dialog)->accept();
  });
  const auto chosen = dialogs.saveFile({{{"M3U files", "*.m3u"}}, {}, dir.file("last.m3u"), false});
  // The name comes back without ".m3u": adding an extension is left to the caller, as is the
  // question about overwriting.
  EXPECT_EQ(chosen, std::optional<std::string>(dir.file("noext")));
}

TEST(QtDialogs, FolderBrowserStartsAtHomeEachTimeAndGivesTheChosenFolder) {
  testing::TTempDir dir;
  testing::makeFolder(dir.file("chosen"));
  // The current folder belongs to the whole process, so it is kept here and restored at the end.
  // Otherwise later tests would run in a temporary folder that is gone.
  const QString before = QDir::currentPath();
  // Where the folder walk leaves the current folder, and where the last choice was, must
  // not be where the browser opens next.
  ASSERT_TRUE(QDir::setCurrent(QString::fromStdString(dir.path())));
  TQtDialogs dialogs;
  // The order matters: the cancelled round comes second, so it also checks that the folder chosen
  // in the first round is not where the browser opens.
  for (const bool choose : {true, false}) {
    SCOPED_TRACE(choose ? "a folder chosen" : "cancelled");
    whenShown<QFileDialog>([&](QFileDialog* dialog) {
      EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Select a directory"));
      EXPECT_EQ(dialog->fileMode(), QFileDialog::Directory);
      EXPECT_TRUE(dialog->testOption(QFileDialog::ShowDirsOnly));
      EXPECT_EQ(dialog->directory().absolutePath().toStdString(), QDir::homePath().toStdString());
      if (!choose) {
        dialog->reject();
        return;
      }
      // Moves away from home first, so that the folder selected next lies in the directory shown.
      dialog->setDirectory(QString::fromStdString(dir.path()));
      dialog->selectFile(QString::fromStdString(dir.file("chosen")));
      static_cast<QDialog*>(dialog)->accept();
    });
    const std::optional<std::string> chosen = dialogs.selectfolder("Select a directory");
    EXPECT_EQ(chosen, choose ? std::optional<std::string>(dir.file("chosen")) : std::nullopt);
  }
  ASSERT_TRUE(QDir::setCurrent(before));
}

// A choice opens at its current entry, shows no field to type in, and gives the index of the
// entry picked with the keyboard; Escape gives nothing.
TEST(QtDialogs, AChoiceOpensAtTheCurrentEntryAndGivesThePickedOne) {
  TQtDialogs dialogs;
  // The last member is the index of the current entry, so the list opens at Windows-1251.
  const TItemChoice choice{
      "Reopen with encoding", "Read as:", {"UTF-8", "Windows-1251", "KOI8-R"}, 1};
  whenShown<QInputDialog>([](QInputDialog* dialog) {
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Reopen with encoding"));
    EXPECT_EQ(dialog->labelText(), QStringLiteral("Read as:"));
    EXPECT_FALSE(dialog->isComboBoxEditable());
    EXPECT_EQ(dialog->textValue(), QStringLiteral("Windows-1251"));
    auto* box = dialog->findChild<QComboBox*>();
    ASSERT_NE(box, nullptr);
    // Down moves from entry 1 to entry 2, KOI8-R, and Return then accepts the dialog; hence the
    // index 2 below.
    QTest::keyClick(box, Qt::Key_Down);
    QTest::keyClick(dialog, Qt::Key_Return);
  });
  EXPECT_EQ(dialogs.chooseItem(choice), std::optional<std::size_t>(2));
  whenShown<QInputDialog>([](QInputDialog* dialog) { QTest::keyClick(dialog, Qt::Key_Escape); });
  EXPECT_EQ(dialogs.chooseItem(choice), std::nullopt);
}

// A stand-in for xdg-open: a shell script that does what the test says.
std::string launcherScript(const testing::TTempDir& dir, const char* name,
                           const std::string& body) {
  const std::string path = dir.file(name);
  testing::writeFile(path, "#!/bin/sh\n" + body);
  // The script is started as a program of its own, so it needs the execute permission besides its
  // first line.
  EXPECT_EQ(::chmod(path.c_str(), 0755), 0);
  return path;
}

TEST(QtOpener, HandsTheLauncherAnAbsolutePathAndTellsWhyItCouldNotOpenIt) {
  testing::TTempDir dir;
  std::vector<std::pair<std::string, std::string>> failures;
  // Runs one launcher on one path and waits until it has ended. Each call has an opener of its
  // own, while the failures of all calls gather in the same list.
  const auto open = [&](const std::string& launcher, const std::string& path) {
    TQtOpener opener(launcher);
    opener.setFailureReport(
        [&](const std::string& p, const std::string& reason) { failures.emplace_back(p, reason); });
    opener.executefile(path);
    // The launcher runs as a separate process, so its end is awaited with the event loop turning,
    // for ten seconds at most.
    EXPECT_TRUE(QTest::qWaitFor([&] { return opener.running() == 0; }, 10000));
    QTest::qWait(300);  // a report comes at the next look after the end
  };
  // A bare name is looked for in the current folder.
  const std::string log = dir.file("opened");
  // The script writes its first argument to the log with no newline added, so the file can be
  // compared with the expected path byte for byte.
  open(launcherScript(dir, "works", "printf '%s' \"$1\" > '" + log + "'\n"), "Tunevine Help.chm");
  EXPECT_EQ(testing::readFile(log),
            pathFromQString(QDir::current().absoluteFilePath(QStringLiteral("Tunevine Help.chm"))));
  EXPECT_TRUE(failures.empty());

  // What the launcher writes to its error output becomes the reason, without the final newline.
  // The space in the path shows that it arrives as one argument.
  open(launcherScript(dir, "no-method",
                      "echo \"xdg-open: no method available for opening '$1'\" >&2\nexit 3\n"),
       "/music/a b.mp3");
  // A launcher that fails without a word still gives a reason, made from its exit status.
  open(launcherScript(dir, "silent", "exit 4\n"), "/music/c.mp3");
  EXPECT_EQ(failures,
            (std::vector<std::pair<std::string, std::string>>{
                {"/music/a b.mp3", "xdg-open: no method available for opening '/music/a b.mp3'"},
                {"/music/c.mp3", "its opener ended with status 4."}}));

  // No xdg-open on PATH: told at once.
  failures.clear();
  // PATH is swapped for an empty folder only around the launch. It is put back before the first
  // assertion, because a failed ASSERT leaves the test at once and would pass the changed PATH on
  // to later tests.
  const QByteArray path = qgetenv("PATH");
  testing::makeFolder(dir.file("empty"));
  qputenv("PATH", QByteArray::fromStdString(dir.file("empty")));
  // With no launcher given, the opener looks for xdg-open on PATH.
  TQtOpener opener;
  opener.setFailureReport(
      [&](const std::string& p, const std::string& reason) { failures.emplace_back(p, reason); });
  opener.executefile("/music/d.mp3");
  qputenv("PATH", path);
  // There was no wait since executefile, so the report must have come before that call returned,
  // and no process may be counted as running.
  ASSERT_EQ(failures.size(), 1u);
  EXPECT_EQ(failures[0].first, "/music/d.mp3");
  EXPECT_NE(failures[0].second.find("xdg-open"), std::string::npos);
  EXPECT_EQ(opener.running(), 0u);
}

TEST(NativeText, PathsRoundTripAndTextsShowAsUtf8OrLatin1) {
  for (const std::string path : {"/music/a.mp3", "/music/Bj\xc3\xb6rk.mp3"}) {
    // A path must keep its exact bytes through both conversions, or the file could no longer be
    // found under it.
    EXPECT_EQ(pathFromQString(pathToQString(path)), path);
  }
  EXPECT_EQ(displayText("plain").toStdString(), "plain");
  EXPECT_EQ(displayText("Bj\xc3\xb6rk"), QString::fromUtf8("Björk"));
  // F6 is not valid UTF-8, so the text is read as Latin-1 and shows the same word as the UTF-8
  // line above.
  EXPECT_EQ(displayText("Bj\xf6rk"), QString::fromUtf8("Björk"));
}

}  // namespace
}  // namespace tunevine
