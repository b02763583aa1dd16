// The Qt side of the dialogs and the opener: what the user is shown and what comes back.
#include "platform/qt/qt_dialogs.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QUrl>
#include <QWindow>
#include <optional>

#include "gui/app/application_identity.h"
#include "platform/qt/native_text.h"
#include "platform/qt/qt_opener.h"
#include "support/modal_driver.h"
#include "support/temp_dir.h"

namespace tunevine {
namespace {

using testing::whenShown;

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
  describeApplication();
  TQtDialogs dialogs;
  whenShown<QMessageBox>([](QMessageBox* box) {
    EXPECT_EQ(testing::platformTitle(box).toStdString(), "Notification");
    EXPECT_EQ(box->text(), QStringLiteral("Do you really want to quit?"));
    EXPECT_EQ(box->icon(), QMessageBox::Question);
    EXPECT_EQ(box->defaultButton(), box->button(QMessageBox::No));
    EXPECT_EQ(box->buttons().size(), 2);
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
}

// Esc and the frame's close request do what escapeButtonOf says: give the escape button,
// or, where there is none, nothing at all, leaving the box open until a button answers.
TEST(QtDialogs, EscapeAndTheCloseRequestAnswerOnlyBoxesWithAnEscapeButton) {
  struct TCase {
    const char* what;
    std::vector<TButton> buttons;
    bool byCloseRequest;  // else by Esc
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
        box->windowHandle()->close();
      } else {
        QTest::keyClick(box, Qt::Key_Escape);
      }
      stayedOpen = box->isVisible();
      // Only a button answers now; this one is not the escape button.
      if (stayedOpen) box->button(QMessageBox::Yes)->click();
    });
    const TButton answer = dialogs.messageBox(asked);
    EXPECT_EQ(stayedOpen, !c.escape.has_value());
    EXPECT_EQ(answer, c.escape.value_or(TButton::yes));
  }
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
    dialog->selectFile(QStringLiteral("typed.m3u"));
    static_cast<QDialog*>(dialog)->accept();
  });
  const auto chosen =
      dialogs.openFiles({{{"M3U Files", "*.m3u"}, {"All files", "*.*"}}, dir.path(), {}, false});
  EXPECT_EQ(chosen, std::vector<std::string>{dir.file("typed.m3u")});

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
    ASSERT_EQ(dialog->selectedFiles().size(), 1);
    EXPECT_EQ(dialog->selectedFiles().front().toStdString(), dir.file("last.m3u"));
    dialog->selectFile(QStringLiteral("noext"));
    static_cast<QDialog*>(dialog)->accept();
  });
  const auto chosen = dialogs.saveFile({{{"M3U files", "*.m3u"}}, {}, dir.file("last.m3u"), false});
  EXPECT_EQ(chosen, std::optional<std::string>(dir.file("noext")));
}

TEST(QtDialogs, FolderBrowserStartsAtHomeEachTimeAndGivesTheChosenFolder) {
  testing::TTempDir dir;
  testing::makeFolder(dir.file("chosen"));
  const QString before = QDir::currentPath();
  // Where the folder walk leaves the current folder, and where the last choice was, must
  // not be where the browser opens next.
  ASSERT_TRUE(QDir::setCurrent(QString::fromStdString(dir.path())));
  TQtDialogs dialogs;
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
      dialog->setDirectory(QString::fromStdString(dir.path()));
      dialog->selectFile(QString::fromStdString(dir.file("chosen")));
      static_cast<QDialog*>(dialog)->accept();
    });
    const std::optional<std::string> chosen = dialogs.selectfolder("Select a directory");
    EXPECT_EQ(chosen, choose ? std::optional<std::string>(dir.file("chosen")) : std::nullopt);
  }
  ASSERT_TRUE(QDir::setCurrent(before));
}

// Takes the URLs the desktop would be asked to open.
class TUrlCatcher : public QObject {
  Q_OBJECT
 public:
  QList<QUrl> urls;
 public slots:
  void open(const QUrl& url) { urls.push_back(url); }
};

TEST(QtOpener, HandsTheDesktopAnAbsoluteFileUrl) {
  TUrlCatcher catcher;
  QDesktopServices::setUrlHandler(QStringLiteral("file"), &catcher, "open");
  TQtOpener opener;
  opener.executefile("/music/a b.mp3");
  // A bare name is looked for in the current folder.
  opener.executefile("Tunevine Help.chm");
  QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
  ASSERT_EQ(catcher.urls.size(), 2);
  EXPECT_EQ(catcher.urls[0].toLocalFile().toStdString(), "/music/a b.mp3");
  EXPECT_EQ(catcher.urls[1].toLocalFile(),
            QDir::current().absoluteFilePath(QStringLiteral("Tunevine Help.chm")));
}

TEST(NativeText, PathsRoundTripAndTextsShowAsUtf8OrLatin1) {
  for (const std::string path : {"/music/a.mp3", "/music/Bj\xc3\xb6rk.mp3"}) {
    EXPECT_EQ(pathFromQString(pathToQString(path)), path);
  }
  EXPECT_EQ(displayText("plain").toStdString(), "plain");
  EXPECT_EQ(displayText("Bj\xc3\xb6rk"), QString::fromUtf8("Björk"));
  EXPECT_EQ(displayText("Bj\xf6rk"), QString::fromUtf8("Björk"));
}

}  // namespace
}  // namespace tunevine

#include "qt_dialogs_test.moc"
