// "Historic mode" in the Tools menu: off at first, remembered between runs, and followed by
// the commands that read audio files.
#include <gtest/gtest.h>

#include <QMenu>
#include <QMenuBar>
#include <QSettings>
#include <set>

#include "support/form_fixture.h"
#include "support/tag_block.h"

namespace tunevine {
namespace {

class HistoricModeTest : public testing::TFormTest {
 protected:
  void SetUp() override {
    // The stored settings outlive a test, so they are emptied and written out before the base
    // set-up; a mode left by an earlier test would otherwise carry over.
    settings().clear();
    settings().sync();
    TFormTest::SetUp();
  }
  static QSettings& settings() {
    static QSettings shared(QStringLiteral("Tunevine"), QStringLiteral("tunevine"));
    return shared;
  }
  // A window made as the next run of the program would make it.
  std::unique_ptr<TForm1> nextRun() {
    // Nothing of form itself is handed to the new window, so a mode it starts with has to come
    // from what was stored.
    return std::make_unique<TForm1>(TWindowPlatform{dialogs, opener, jobs, drag, fileWork,
                                                    sortDialog, listFixWindows, renameToolWindow});
  }
};

TEST_F(HistoricModeTest, ACheckableToolsItemWithAMnemonicOfItsOwn) {
  QMenu* tools = form->findChild<QMenu*>(QStringLiteral("Tools1"));
  ASSERT_NE(tools, nullptr);
  QAction* item = form->action("Historicmode1");
  ASSERT_NE(item, nullptr);
  EXPECT_TRUE(tools->actions().contains(item));
  EXPECT_EQ(item->text(), QStringLiteral("&Historic mode"));
  EXPECT_TRUE(item->isCheckable());
  EXPECT_FALSE(item->isChecked());
  EXPECT_EQ(form->state().mode, TRulesMode::modern);
  std::set<QChar> mnemonics;
  for (const QAction* action : tools->actions()) {
    const qsizetype amp = action->text().indexOf(QLatin1Char('&'));
    // Texts without an ampersand, or with it as the last character, have no mnemonic. For the
    // others the letter is lowered, so "&Historic mode" gives h, and a second insert of h fails.
    if (amp < 0 || amp + 1 >= action->text().size()) continue;
    EXPECT_TRUE(mnemonics.insert(action->text().at(amp + 1).toLower()).second)
        << action->text().toStdString();
  }
}

TEST_F(HistoricModeTest, TheChoiceIsRememberedForTheNextRunAndNotInTheUsersSettings) {
  trigger("Historicmode1");
  EXPECT_TRUE(form->action("Historicmode1")->isChecked());
  EXPECT_EQ(form->state().mode, TRulesMode::historic);
  EXPECT_EQ(nextRun()->state().mode, TRulesMode::historic);
  EXPECT_TRUE(nextRun()->action("Historicmode1")->isChecked());

  settings().sync();
  const QString home = qEnvironmentVariable("XDG_CONFIG_HOME");
  // Every path starts with an empty string, so an unset variable would make the next check pass
  // for nothing.
  ASSERT_FALSE(home.isEmpty());
  EXPECT_TRUE(settings().fileName().startsWith(home)) << settings().fileName().toStdString();

  trigger("Historicmode1");
  EXPECT_FALSE(form->action("Historicmode1")->isChecked());
  EXPECT_EQ(nextRun()->state().mode, TRulesMode::modern);
}

TEST_F(HistoricModeTest, TheAddRoadsFollowTheMode) {
  const std::string top = dir.file("music");
  testing::makeFolder(top);
  testing::writeFile(top + "/a.mp3", testing::tagBlock("Song", "Band", "", "", "", 8));
  testing::writeFile(top + "/B.WAV", "");

  dialogs.then(top);
  trigger("Addrecursive1");
  ASSERT_EQ(form->rows().count(), 2u);  // modern: the capitals too
  EXPECT_EQ(form->rows().track(0).field(TField::id), "ID3v1");

  trigger("Historicmode1");
  // The answers are queued in the order of the two triggers: the folder for the recursive add,
  // then the file list for the add of music files.
  dialogs.then(top).then(std::vector<std::string>{top + "/a.mp3"});
  trigger("Addrecursive1");
  trigger("Addmusicfile1");
  // Two rows stay from the modern run, one comes from the historic folder walk, which leaves out
  // B.WAV, and one from the file dialog.
  ASSERT_EQ(form->rows().count(), 4u);  // historic: a.mp3 alone, case for case
  EXPECT_EQ(form->rows().track(2).fileName(), "a.mp3");
  EXPECT_EQ(form->rows().track(2).field(TField::id), "TAG");
  EXPECT_EQ(form->rows().track(3).field(TField::id), "TAG");
  // The dialog's audio filter follows the mode too.
  ASSERT_EQ(dialogs.asked().size(), 3u);
  // Index 2 is the music file dialog; the two before it asked for the folder.
  const std::vector<TFileFilter>& filters = dialogs.asked()[2].settings.filters;
  ASSERT_EQ(filters.size(), 6u);
  EXPECT_EQ(filters[3].patterns, "*.mp3;*.wma;*.wav");
  const std::vector<TFileFilter> modern =
      TIntakeCommands::audioDialogSettings(TRulesMode::modern).filters;
  ASSERT_EQ(modern.size(), 6u);
  // rfind with start 0 can match only at the front, so this tests how the label begins.
  EXPECT_EQ(modern[3].label.rfind("Audio files (*.mp3; *.flac; ", 0), 0u) << modern[3].label;
  EXPECT_NE(modern[3].patterns.find("*.opus"), std::string::npos);
}

}  // namespace
}  // namespace tunevine
