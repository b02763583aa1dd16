// Starting the program with files, as a file manager does: the words of the command line
// reach the window as bytes; the first file opens as Open opens a list, after the first
// activation's start-up step (which would unname it), and the others come in as a drop.
#include <gtest/gtest.h>
#include <unistd.h>

#include <QAbstractItemView>
#include <QCommandLineParser>
#include <QDirIterator>
#include <QImage>
#include <QTest>
#include <algorithm>
#include <memory>

#include "gui/app/application_identity.h"
#include "gui/app/command_line.h"
#include "gui/app/startup_files.h"
#include "support/current_folder_test.h"
#include "support/scripted_window_platform.h"
#include "support/temp_dir.h"

namespace tunevine {
namespace {

using testing::makeFolder;
using testing::writeFile;

std::vector<std::string> locations(const TDocument& rows) {
  std::vector<std::string> out;
  for (const TTrack& row : rows.tracks()) out.emplace_back(row.location());
  return out;
}

class StartupFilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    writeFile(list,
              "#EXTM3U\r\n#EXTINF:215,Band - Song\r\n/music/a.mp3\r\n"
              "#EXTINF:,B - C\r\nsub/b.mp3\r\n");
  }
  void TearDown() override {
    ASSERT_EQ(::chdir(savedFolder.c_str()), 0);
    EXPECT_EQ(dialogs.unexpected(), std::vector<std::string>());
    EXPECT_EQ(dialogs.answersLeft(), 0u);
  }
  // A new window, shown as the program shows it; its first activation is still to come.
  void showNewWindow() {
    form = std::make_unique<TForm1>(platform.pieces());
    form->show();
  }
  void activate() {
    form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
  }

  const std::string savedFolder = testing::currentFolder();
  testing::TTempDir dir;
  const std::string list = dir.file("my.m3u");
  testing::TScriptedWindowPlatform platform;
  TScriptedDialogs& dialogs = platform.dialogs;
  std::unique_ptr<TForm1> form;
};

TEST_F(StartupFilesTest, TheListOpensNamedAndSavedAndTheOtherFilesComeInAsADrop) {
  const std::string audio = dir.file("a.mp3"), odd = dir.file("odd \xff\xfe name.mp3");
  writeFile(audio, "audio");
  writeFile(odd, "audio");
  makeFolder(dir.file("folder"));
  // Names as a shell passes them: relative ones to the current folder.
  ASSERT_EQ(::chdir(dir.path().c_str()), 0);
  const std::vector<std::string> files = {"my.m3u", "a.mp3", dir.file("missing.mp3"), "folder",
                                          odd};

  for (const bool activatedFirst : {false, true}) {
    SCOPED_TRACE(activatedFirst ? "opened after the first activation"
                                : "opened before the first activation");
    showNewWindow();
    if (activatedFirst) {
      ASSERT_NO_FATAL_FAILURE(activate());
    } else {
      // The start-up step has not run: the wizard has only its first five categories.
      ASSERT_EQ(form->wizardState().available.size(), 5u);
    }
    openStartupFiles(*form, files);
    ASSERT_NO_FATAL_FAILURE(activate());

    EXPECT_EQ(locations(form->rows()),
              (std::vector<std::string>{"/music/a.mp3", dir.file("sub/b.mp3"), audio, odd}));
    EXPECT_EQ(form->rows().track(3).status(), rsUntouched);
    EXPECT_EQ(form->state().ListFileName, list);
    // The files given after the list were added to it: a change, which undo takes back.
    EXPECT_FALSE(form->state().ListSaved);
    EXPECT_EQ(form->history().undoName(), "Add audio files");
    EXPECT_EQ(form->wizardState().available.size(), 10u);
    // The view shows the rows.
    QAbstractItemView* view = form->listView()->currentView();
    ASSERT_EQ(view->model()->rowCount(), 4);
    EXPECT_TRUE(view->visualRect(view->model()->index(3, 0)).isValid());
  }
}

TEST_F(StartupFilesTest, AListThatCannotBeReadIsReportedAsOpenReportsIt) {
  const std::string missing = dir.file("missing.m3u"), audio = dir.file("a.mp3");
  writeFile(audio, "audio");
  showNewWindow();
  dialogs.then(TButton::ok);
  openStartupFiles(*form, {missing, audio});

  ASSERT_EQ(dialogs.asked().size(), 1u);
  const TMessageBox& box = dialogs.asked()[0].box;
  EXPECT_EQ(box.caption, "Error");
  EXPECT_EQ(box.text, "File I/O error.");
  EXPECT_EQ(box.icon, TBoxIcon::error);
  EXPECT_EQ(form->state().ListFileName, missing);
  EXPECT_FALSE(form->state().ListSaved);
  EXPECT_EQ(locations(form->rows()), std::vector<std::string>{audio});
}

TEST(CommandLine, FileNamesKeepTheirBytes) {
  // The words as a parser sees them once QCoreApplication has decoded them; names that are
  // not UTF-8 decode alike, so only their order tells them apart.
  struct TCase {
    std::vector<std::string> words;
    std::vector<std::string> files;
  };
  const TCase cases[] = {
      {{"my.m3u", "a.mp3"}, {"my.m3u", "a.mp3"}},
      {{"x\xff.m3u", "x\xfe.m3u", "x\xff.m3u"}, {"x\xff.m3u", "x\xfe.m3u", "x\xff.m3u"}},
      {{"--", "--version", "-", "--"}, {"--version", "-", "--"}},
      {{"list.m3u", "--", "-a.mp3"}, {"list.m3u", "-a.mp3"}},
  };
  for (const TCase& c : cases) {
    std::vector<std::string> words = {"tunevine"};
    words.insert(words.end(), c.words.begin(), c.words.end());
    std::vector<char*> argv;
    QStringList decoded;
    for (std::string& word : words) {
      argv.push_back(word.data());
      decoded << QString::fromLocal8Bit(word);
    }
    QCommandLineParser parser;
    parser.addHelpOption();
    parser.addVersionOption();
    ASSERT_TRUE(parser.parse(decoded)) << parser.errorText().toStdString();
    EXPECT_EQ(
        positionalBytes(parser.positionalArguments(), static_cast<int>(argv.size()), argv.data()),
        c.files);
  }
}

TEST(CommandLine, OnlyHelpAndVersionBeforeTheFileNamesAskForTextOnly) {
  const std::pair<std::vector<std::string>, bool> cases[] = {
      {{}, false},    {{"my.m3u"}, false},    {{"--version"}, true},     {{"my.m3u", "-v"}, true},
      {{"-h"}, true}, {{"--help-all"}, true}, {{"--", "--help"}, false},
  };
  for (const auto& [words, textOnly] : cases) {
    std::vector<std::string> all = {"tunevine"};
    all.insert(all.end(), words.begin(), words.end());
    std::vector<char*> argv;
    for (std::string& word : all) argv.push_back(word.data());
    EXPECT_EQ(asksForTextOnly(static_cast<int>(argv.size()), argv.data()), textOnly)
        << ::testing::PrintToString(words);
  }
}

TEST(ApplicationIdentity, EveryWindowShowsTheBuiltInIconInAllItsSizes) {
  // The built-in pictures are the icon theme's files: each has the size its folder names.
  QList<QSize> sizes;
  QDirIterator files(QStringLiteral(":/icons/hicolor"), {QStringLiteral("tunevine.png")},
                     QDir::Files, QDirIterator::Subdirectories);
  while (files.hasNext()) {
    const QString file = files.next();
    const QSize size = QImage(file).size();
    EXPECT_EQ(file.section(QLatin1Char('/'), 3, 3),
              QStringLiteral("%1x%2").arg(size.width()).arg(size.height()))
        << file.toStdString();
    sizes << size;
  }
  for (const int side : {16, 32, 48, 256}) {
    EXPECT_TRUE(sizes.contains(QSize(side, side))) << side;
  }

  describeApplication();
  testing::TScriptedWindowPlatform platform;
  TForm1 form(platform.pieces());
  QList<QSize> shown = form.windowIcon().availableSizes();
  std::sort(sizes.begin(), sizes.end(), [](QSize a, QSize b) { return a.width() < b.width(); });
  std::sort(shown.begin(), shown.end(), [](QSize a, QSize b) { return a.width() < b.width(); });
  EXPECT_EQ(shown, sizes);
}

}  // namespace
}  // namespace tunevine
