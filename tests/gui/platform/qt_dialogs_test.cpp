// The Qt side of the dialogs and the opener: what the user is shown and what comes back.
#include "platform/qt/qt_dialogs.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QUrl>
#include <functional>

#include "platform/qt/native_text.h"
#include "platform/qt/qt_opener.h"
#include "support/temp_dir.h"

namespace tunevine {
namespace {

// Runs the check on the modal dialog of the given type once it is up, then lets the
// check close it.
template <typename TDialog>
void whenShown(std::function<void(TDialog*)> check) {
  QTimer::singleShot(0, [check] {
    auto* dialog = qobject_cast<TDialog*>(QApplication::activeModalWidget());
    if (!dialog) {
      ADD_FAILURE() << "no modal dialog of the expected kind";
      if (QWidget* other = QApplication::activeModalWidget()) other->close();
      return;
    }
    check(dialog);
  });
}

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

TEST(QtDialogs, QuestionBoxHasItsCaptionIconButtonsAndNoAsDefault) {
  TQtDialogs dialogs;
  struct TCase {
    const char* pressed;  // a button's role, or "escape"
    std::vector<TButton> buttons;
    TButton expected;
  };
  const TCase cases[] = {
      {"yes", {TButton::yes, TButton::no}, TButton::yes},
      {"no", {TButton::yes, TButton::no}, TButton::no},
      {"escape", {TButton::yes, TButton::no}, TButton::no},
      {"cancel", {TButton::yes, TButton::no, TButton::cancel}, TButton::cancel},
      {"escape", {TButton::yes, TButton::no, TButton::cancel}, TButton::cancel},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.pressed);
    whenShown<QMessageBox>([&](QMessageBox* box) {
      EXPECT_EQ(box->windowTitle(), "Notification");
      EXPECT_EQ(box->text(), "Do you really want to quit?");
      EXPECT_EQ(box->icon(), QMessageBox::Question);
      EXPECT_EQ(box->defaultButton(), box->button(QMessageBox::No));
      EXPECT_EQ(box->buttons().size(), static_cast<qsizetype>(c.buttons.size()));
      const std::string pressed = c.pressed;
      if (pressed == "escape") {
        box->escapeButton()->click();
      } else {
        box->button(pressed == "yes"  ? QMessageBox::Yes
                    : pressed == "no" ? QMessageBox::No
                                      : QMessageBox::Cancel)
            ->click();
      }
    });
    EXPECT_EQ(askQuestion(dialogs, "Do you really want to quit?", c.buttons), c.expected);
  }
}

TEST(QtDialogs, ErrorBoxHasOneOkButton) {
  TQtDialogs dialogs;
  whenShown<QMessageBox>([](QMessageBox* box) {
    EXPECT_EQ(box->windowTitle(), "Error");
    EXPECT_EQ(box->text(), "Unknown file type.");
    EXPECT_EQ(box->icon(), QMessageBox::Critical);
    EXPECT_EQ(box->buttons().size(), 1);
    box->button(QMessageBox::Ok)->click();
  });
  showErrorBox(dialogs, "Unknown file type.");
}

TEST(QtDialogs, OpenDialogStartsInTheFolderWithTheFirstFilterAndGivesTheChosenName) {
  testing::TTempDir dir;
  testing::writeFile(dir.file("a.m3u"), "#EXTM3U\r\n");
  TQtDialogs dialogs;
  whenShown<QFileDialog>([&](QFileDialog* dialog) {
    EXPECT_EQ(dialog->acceptMode(), QFileDialog::AcceptOpen);
    EXPECT_EQ(dialog->directory().absolutePath().toStdString(), dir.path());
    EXPECT_EQ(dialog->nameFilters(), QStringList({"M3U Files (*.m3u)", "All files (*)"}));
    EXPECT_EQ(dialog->selectedNameFilter(), "M3U Files (*.m3u)");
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
    EXPECT_EQ(dialog->nameFilters(), QStringList({"M3U files (*.m3u)"}));
    ASSERT_EQ(dialog->selectedFiles().size(), 1);
    EXPECT_EQ(dialog->selectedFiles().front().toStdString(), dir.file("last.m3u"));
    dialog->selectFile(QStringLiteral("noext"));
    static_cast<QDialog*>(dialog)->accept();
  });
  const auto chosen = dialogs.saveFile({{{"M3U files", "*.m3u"}}, {}, dir.file("last.m3u"), false});
  EXPECT_EQ(chosen, std::optional<std::string>(dir.file("noext")));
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
  EXPECT_EQ(catcher.urls[0].toLocalFile(), "/music/a b.mp3");
  EXPECT_EQ(catcher.urls[1].toLocalFile(), QDir::current().absoluteFilePath("Tunevine Help.chm"));
}

TEST(NativeText, PathsRoundTripAndTextsShowAsUtf8OrLatin1) {
  for (const std::string path : {"/music/a.mp3", "/music/Bj\xc3\xb6rk.mp3"}) {
    EXPECT_EQ(pathFromQString(pathToQString(path)), path);
  }
  EXPECT_EQ(displayText("plain"), "plain");
  EXPECT_EQ(displayText("Bj\xc3\xb6rk"), QString::fromUtf8("Björk"));
  EXPECT_EQ(displayText("Bj\xf6rk"), QString::fromUtf8("Björk"));
}

}  // namespace
}  // namespace tunevine

#include "qt_dialogs_test.moc"
