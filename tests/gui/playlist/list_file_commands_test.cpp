// Open, Save, Save As, New list and closing, driven through the window's menu items with
// scripted answers.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QDir>
#include <QTest>

#include "core/files/path_style.h"
#include "support/form_fixture.h"
#include "support/track_edits.h"

namespace tunevine {
namespace {

using Dialogs = TScriptedDialogs;
using testing::readFile;
using testing::writeFile;

constexpr const char* kTwoEntries =
    "#EXTM3U\r\n#EXTINF:215,Band - Song\r\n/music/a.mp3\r\n#EXTINF:,B - C\r\nsub/b.mp3\r\n";

class ListFileTest : public testing::TFormTest {
 protected:
  // A change a save writes: the row "/music/x.mp3" added at the end, as a command adds it.
  void makeUnsaved() {
    addByCommand({"/music/x.mp3"});
    ASSERT_FALSE(form->state().ListSaved);
  }
  const TScriptedDialogs::TAsked& lastAsked() { return dialogs.asked().back(); }
};

TEST_F(ListFileTest, FirstActivationLeavesAnUnnamedSavedList) {
  EXPECT_TRUE(form->state().ListSaved);
  EXPECT_EQ(form->state().ListFileName, "");
  EXPECT_EQ(form->listFileCommands().openDialogFolder(), QDir::homePath().toStdString());
  // The wizard's five removed categories join its five at the first activation only.
  EXPECT_EQ(form->wizardState().available.size(), 10u);
  form->FormActivate();
  EXPECT_EQ(form->wizardState().available.size(), 10u);
}

TEST_F(ListFileTest, OpenReadsTheChosenFileAndNamesTheList) {
  const std::string list = dir.file("my.m3u");
  writeFile(list, kTwoEntries);
  addRows({"/music/old.mp3"});
  dialogs.then(std::vector<std::string>{list});
  trigger("Open1");

  ASSERT_EQ(dialogs.asked().size(), 1u);
  const TFileDialogSettings& asked = dialogs.asked()[0].settings;
  ASSERT_EQ(asked.filters.size(), 6u);
  EXPECT_EQ(asked.filters[0].label, "Playlists (*.m3u; *.m3u8; *.pls; *.xspf)");
  EXPECT_EQ(asked.filters[0].patterns, "*.m3u;*.m3u8;*.pls;*.xspf");
  EXPECT_EQ(asked.filters[1].label, "M3U Files");
  EXPECT_EQ(asked.filters[1].patterns, "*.m3u");
  EXPECT_EQ(asked.filters[2].patterns, "*.m3u8");
  EXPECT_EQ(asked.filters[3].patterns, "*.pls");
  EXPECT_EQ(asked.filters[4].patterns, "*.xspf");
  EXPECT_EQ(asked.filters[5].label, "All files");
  EXPECT_EQ(asked.filters[5].patterns, "*.*");
  EXPECT_FALSE(asked.multiSelect);
  EXPECT_EQ(asked.startFolder, QDir::homePath().toStdString());

  ASSERT_EQ(form->rows().count(), 2u);
  EXPECT_EQ(form->rows().track(0).location(), "/music/a.mp3");
  EXPECT_EQ(form->rows().track(1).location(), dir.file("sub/b.mp3"));
  EXPECT_EQ(form->rows().track(1).status(), rsDeleted);
  EXPECT_EQ(form->model()->rowCount(), 2);
  EXPECT_EQ(form->state().ListFileName, list);
  EXPECT_TRUE(form->state().ListSaved);

  // The next open starts in the folder of the current list.
  dialogs.then(Dialogs::TCancel{});
  trigger("Open1");
  EXPECT_EQ(lastAsked().settings.startFolder, dir.path());
  EXPECT_EQ(form->rows().count(), 2u);
  EXPECT_EQ(form->state().ListFileName, list);
}

// The list is named after the chosen file only where Save may write without harm: no file
// there, or an empty one. A file that is something else keeps the list unnamed.
TEST_F(ListFileTest, OpenFailuresEmptyTheListAndShowTheErrorBox) {
  struct TCase {
    const char* name;
    const char* content;  // null: no file
    const char* message;
    bool named;
  };
  const TCase cases[] = {
      {"missing.m3u", nullptr, "File I/O error.", true},
      {"empty.m3u", "", "Unknown file type.", true},
      // A wrong header; in a file named .m3u it would be a plain list's comment line.
      {"lower.txt", "#extm3u\r\n#EXTINF:1,a - b\r\n/x.mp3\r\n", "Unknown file type.", false},
      {"song.mp3", "ID3\x03\0\0\0\0\0\0audio frames", "Unknown file type.", false},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string list = dir.file(c.name);
    if (c.content) writeFile(list, c.content);
    addRows({"/music/old.mp3"});
    dialogs.clearRecord();
    dialogs.then(std::vector<std::string>{list}).then(TButton::ok);
    trigger("Open1");
    ASSERT_EQ(dialogs.asked().size(), 2u);
    const TMessageBox& box = dialogs.asked()[1].box;
    EXPECT_EQ(box.caption, "Error");
    EXPECT_EQ(box.text, c.message);
    EXPECT_EQ(box.icon, TBoxIcon::error);
    EXPECT_EQ(box.buttons, std::vector<TButton>{TButton::ok});
    EXPECT_TRUE(form->rows().empty());
    EXPECT_EQ(form->state().ListFileName, c.named ? list : "");
    EXPECT_TRUE(form->state().ListSaved);
  }
}

// Opening an audio file by mistake, then Ctrl+S: Save asks for a name instead of writing
// the list over the audio; the program started with it does the same.
TEST_F(ListFileTest, SaveAfterOpeningAnAudioFileNeverWritesOverIt) {
  const std::string audio = dir.file("song.mp3");
  const std::string bytes = std::string("ID3\x03\0\0\0\0\0\0", 10) + std::string(5000, '\xff');
  writeFile(audio, bytes);
  for (const bool fromCommandLine : {false, true}) {
    SCOPED_TRACE(fromCommandLine ? "given on the command line" : "chosen in the open dialog");
    dialogs.clearRecord();
    if (fromCommandLine) {
      dialogs.then(TButton::ok);
      form->listFileCommands().openNamedList(audio);
    } else {
      dialogs.then(std::vector<std::string>{audio}).then(TButton::ok);
      trigger("Open1");
    }
    dialogs.then(Dialogs::TCancel{});
    trigger("Savelist1");  // Ctrl+S
    ASSERT_FALSE(dialogs.asked().empty());
    EXPECT_EQ(lastAsked().kind, TScriptedDialogs::TKind::saveFile);
    EXPECT_EQ(readFile(audio), bytes);
  }
}

TEST_F(ListFileTest, UnsavedQuestionsAreNotificationBoxesWithNoAsDefault) {
  makeUnsaved();
  dialogs.then(TButton::no).then(Dialogs::TCancel{});
  trigger("Open1");
  ASSERT_GE(dialogs.asked().size(), 1u);
  const TMessageBox& box = dialogs.asked()[0].box;
  EXPECT_EQ(box.caption, "Notification");
  EXPECT_EQ(box.text, "List is not saved, do you want to save it?");
  EXPECT_EQ(box.icon, TBoxIcon::question);
  EXPECT_EQ(box.buttons, (std::vector<TButton>{TButton::yes, TButton::no}));
  EXPECT_EQ(box.defaultButton, TButton::no);
}

TEST_F(ListFileTest, OpenWhileUnsavedAnsweredYesOnlySaves) {
  const std::string target = dir.file("saved.m3u");
  makeUnsaved();
  dialogs.then(TButton::yes).then(target);
  trigger("Open1");
  EXPECT_EQ(dialogs.asked().size(), 2u);  // the question and the save dialog; no open dialog
  EXPECT_EQ(readFile(target), "#EXTM3U\r\n#EXTINF:, - \r\n/music/x.mp3\r\n");
  EXPECT_EQ(form->rows().count(), 1u);
  EXPECT_EQ(form->state().ListFileName, target);
  EXPECT_TRUE(form->state().ListSaved);
}

TEST_F(ListFileTest, OpenWhileUnsavedAnsweredNoOpensWithoutMovingTheStartFolder) {
  const std::string first = dir.file("first.m3u");
  writeFile(first, kTwoEntries);
  dialogs.then(std::vector<std::string>{first});
  trigger("Open1");
  makeUnsaved();
  const std::string second = dir.file("second.m3u");
  writeFile(second, "#EXTM3U\r\n");
  dialogs.clearRecord();
  dialogs.then(TButton::no).then(std::vector<std::string>{second});
  trigger("Open1");
  ASSERT_EQ(dialogs.asked().size(), 2u);
  // Not the folder of the current list: that move happens only when the list was saved.
  EXPECT_EQ(dialogs.asked()[1].settings.startFolder, QDir::homePath().toStdString());
  EXPECT_TRUE(form->rows().empty());
  EXPECT_EQ(form->state().ListFileName, second);
  EXPECT_TRUE(form->state().ListSaved);
}

TEST_F(ListFileTest, SaveAsksForANameOnlyWhileTheListHasNone) {
  const std::string target = dir.file("out.m3u");
  addRows({"/music/a.mp3"});
  dialogs.then(target);
  trigger("Savelist1");
  ASSERT_EQ(dialogs.asked().size(), 1u);
  const TFileDialogSettings& asked = dialogs.asked()[0].settings;
  ASSERT_EQ(asked.filters.size(), 4u);
  EXPECT_EQ(asked.filters[0].label, "M3U files (*.m3u)");
  EXPECT_EQ(asked.filters[0].patterns, "*.m3u");
  EXPECT_EQ(asked.filters[1].label, "M3U8 files, UTF-8 (*.m3u8)");
  EXPECT_EQ(asked.filters[1].patterns, "*.m3u8");
  EXPECT_EQ(asked.filters[2].label, "PLS files");
  EXPECT_EQ(asked.filters[2].patterns, "*.pls");
  EXPECT_EQ(asked.filters[3].label, "XSPF files");
  EXPECT_EQ(asked.filters[3].patterns, "*.xspf");
  // A new list's paths are absolute unless the user asks otherwise.
  ASSERT_NE(asked.checkBox, nullptr);
  EXPECT_EQ(asked.checkBoxCaption, "&Relative paths (from the list's folder)");
  EXPECT_EQ(form->state().ListFileName, target);

  // With a name: written at once, also after the file vanished, and also when nothing
  // changed; a change first shows that the write marks the list saved again.
  ASSERT_EQ(::unlink(target.c_str()), 0);
  trigger("Savelist1");
  EXPECT_EQ(readFile(target), "#EXTM3U\r\n#EXTINF:, - \r\n/music/a.mp3\r\n");
  makeUnsaved();
  trigger("Savelist1");
  EXPECT_EQ(dialogs.asked().size(), 1u);
  EXPECT_EQ(readFile(target),
            "#EXTM3U\r\n#EXTINF:, - \r\n/music/a.mp3\r\n#EXTINF:, - \r\n/music/x.mp3\r\n");
  EXPECT_TRUE(form->state().ListSaved);
}

// A list read with relative paths is saved with relative paths; Save As offers that form
// and the user's change of it holds for the next saves. A .m3u8 list is offered as one.
TEST_F(ListFileTest, SaveKeepsTheFormTheListWasReadIn) {
  testing::makeFolder(dir.file("music"));
  writeFile(dir.file("music/a.mp3"), "a");
  const std::string list = dir.file("music/mix.m3u8");
  writeFile(list, "\xEF\xBB\xBF#EXTINF:3,Caf\xC3\xA9 - x\na.mp3\n");
  dialogs.then(std::vector<std::string>{list});
  trigger("Open1");
  ASSERT_EQ(form->rows().count(), 1u);
  EXPECT_EQ(form->rows().track(0).status(), rsUntouched);
  trigger("Savelist1");
  EXPECT_EQ(readFile(list), "#EXTM3U\r\n#EXTINF:3,Caf\xC3\xA9 - x\r\na.mp3\r\n");

  dialogs.then(Dialogs::TNameAndCheck{dir.file("abs.m3u"), false});
  trigger("SaveAslist1");
  const TFileDialogSettings& asked = dialogs.asked().back().settings;
  EXPECT_EQ(asked.filters[0].patterns, "*.m3u8");
  EXPECT_EQ(readFile(dir.file("abs.m3u")),
            "#EXTM3U\r\n#EXTINF:3,Caf\xC3\xA9 - x\r\n" + dir.file("music/a.mp3") + "\r\n");
  trigger("Savelist1");
  EXPECT_NE(readFile(dir.file("abs.m3u")).find("\n/"), std::string::npos);
  dialogs.then(Dialogs::TNameAndCheck{dir.file("rel.m3u"), true});
  trigger("SaveAslist1");
  EXPECT_NE(readFile(dir.file("rel.m3u")).find("\r\nmusic/a.mp3\r\n"), std::string::npos);
}

// Save asks before it replaces a list another program wrote since it was opened or saved.
TEST_F(ListFileTest, SaveAsksWhenAnotherProgramChangedTheList) {
  const std::string list = dir.file("my.m3u");
  writeFile(list, kTwoEntries);
  dialogs.then(std::vector<std::string>{list});
  trigger("Open1");
  trigger("Savelist1");  // unchanged on disk: no question
  EXPECT_EQ(dialogs.asked().size(), 1u);
  writeFile(list, "#EXTM3U\r\n/music/theirs.mp3\r\n");
  dialogs.then(TButton::no);
  trigger("Savelist1");
  ASSERT_EQ(dialogs.asked().size(), 2u);
  EXPECT_NE(lastAsked().box.text.find("changed by another program"), std::string::npos);
  EXPECT_EQ(readFile(list), "#EXTM3U\r\n/music/theirs.mp3\r\n");
  dialogs.then(TButton::yes);
  trigger("Savelist1");
  EXPECT_NE(readFile(list).find("/music/a.mp3"), std::string::npos);
  trigger("Savelist1");  // written by this program since: no question
  EXPECT_EQ(dialogs.asked().size(), 3u);
  EXPECT_TRUE(dialogs.unexpected().empty());
}

// "Reopen with encoding..." reads the list's file again with the 8-bit encoding picked for
// its info text, for this read only; Save gives the text back its own bytes. Nothing is
// read without a list file, and unsaved changes are asked about first.
TEST_F(ListFileTest, ReopenWithEncodingReadsTheInfoTextInThePickedEncoding) {
  dialogs.then(TButton::ok);
  trigger("Reopenwithencoding1");
  ASSERT_EQ(dialogs.asked().size(), 1u);
  EXPECT_EQ(lastAsked().box.icon, TBoxIcon::information);

  testing::makeFolder(dir.file("music"));
  writeFile(dir.file("music/a.mp3"), "a");
  const std::string list = dir.file("music/ru.m3u");
  // "Мир - Да" in Windows-1251: valid in no UTF-8 reading, so shown as Windows-1252 first.
  const std::string bytes = "#EXTM3U\r\n#EXTINF:3,\xCC\xE8\xF0 - \xC4\xE0\r\na.mp3\r\n";
  writeFile(list, bytes);
  dialogs.then(std::vector<std::string>{list});
  trigger("Open1");
  ASSERT_EQ(form->rows().count(), 1u);
  EXPECT_EQ(form->rows().track(0).field(TField::artist), "\xC3\x8C\xC3\xA8\xC3\xB0");  // "Ìèð"

  makeUnsaved();
  dialogs.then(TButton::no).then(Dialogs::TPick{"Windows-1251"});
  trigger("Reopenwithencoding1");
  EXPECT_NE(dialogs.asked()[2].box.text.find("not saved"), std::string::npos);
  const TItemChoice& offered = lastAsked().choice;
  ASSERT_EQ(lastAsked().kind, TScriptedDialogs::TKind::chooseItem);
  EXPECT_EQ(offered.items.size(), textEncodings().size());
  EXPECT_EQ(offered.items[offered.current], "Windows-1252");
  ASSERT_EQ(form->rows().count(), 1u);  // the row added is gone with the old rows
  EXPECT_EQ(form->rows().track(0).field(TField::artist), "\xD0\x9C\xD0\xB8\xD1\x80");
  EXPECT_EQ(form->rows().track(0).field(TField::title), "\xD0\x94\xD0\xB0");
  EXPECT_EQ(form->rows().track(0).status(), rsUntouched);
  EXPECT_EQ(form->state().ListFileName, list);
  EXPECT_TRUE(form->state().ListSaved);

  trigger("Savelist1");
  EXPECT_EQ(readFile(list), "#EXTM3U\r\n#EXTINF:3,\xCC\xE8\xF0 - \xC4\xE0\r\na.mp3\r\n");
  dialogs.then(Dialogs::TNameAndCheck{dir.file("music/ru.m3u8"), true});
  trigger("SaveAslist1");
  EXPECT_EQ(readFile(dir.file("music/ru.m3u8")),
            "#EXTM3U\r\n#EXTINF:3,\xD0\x9C\xD0\xB8\xD1\x80 - \xD0\x94\xD0\xB0\r\na.mp3\r\n");

  // The pick held for that read alone; a cancelled choice reads nothing.
  dialogs.then(std::vector<std::string>{list});
  trigger("Open1");
  EXPECT_EQ(form->rows().track(0).field(TField::artist), "\xC3\x8C\xC3\xA8\xC3\xB0");
  makeUnsaved();
  dialogs.then(TButton::no).then(Dialogs::TCancel{});
  trigger("Reopenwithencoding1");
  EXPECT_FALSE(form->state().ListSaved);
  EXPECT_TRUE(dialogs.unexpected().empty());
}

// Save As writes the form the chosen name's extension asks for, without the removed rows;
// a list opened in one form is saved in that form.
TEST_F(ListFileTest, SaveAsWritesTheFormOfTheChosenExtension) {
  writeFile(dir.file("in.xspf"),
            "<playlist><trackList><track><location>a.mp3</location><creator>Band</creator>"
            "<title>Song</title><duration>215000</duration></track><track>"
            "<location>/music/b.mp3</location></track></trackList></playlist>");
  dialogs.then(std::vector<std::string>{dir.file("in.xspf")});
  trigger("Open1");
  ASSERT_EQ(form->rows().count(), 2u);
  testing::changeTrack(form->rows(), 1, [](TTrack& row) { row.setRemoved(true); });
  dialogs.then(dir.file("out.pls"));
  trigger("SaveAslist1");
  EXPECT_EQ(readFile(dir.file("out.pls")), "[playlist]\nFile1=" + dir.file("a.mp3") +
                                               "\nTitle1=Band - Song\nLength1=215\n"
                                               "NumberOfEntries=1\nVersion=2\n");
  EXPECT_EQ(form->state().ListFileName, dir.file("out.pls"));
  dialogs.then(std::vector<std::string>{dir.file("in.xspf")});
  trigger("Open1");
  trigger("Savelist1");
  EXPECT_TRUE(readFile(dir.file("in.xspf")).starts_with("<?xml"));
  EXPECT_NE(readFile(dir.file("in.xspf")).find("<duration>215000</duration>"), std::string::npos);
}

TEST_F(ListFileTest, SaveAsOntoAnExistingFileAsksAndNoKeepsEverything) {
  const std::string existing = dir.file("keep.m3u");
  writeFile(existing, "old");
  addRows({"/music/a.mp3"});
  makeUnsaved();
  dialogs.then(existing).then(TButton::no);
  trigger("SaveAslist1");
  ASSERT_EQ(dialogs.asked().size(), 2u);
  const TMessageBox& box = dialogs.asked()[1].box;
  EXPECT_EQ(box.text, "File " + existing + " already exists, do you want to overwrite it?");
  EXPECT_EQ(box.caption, "Notification");
  EXPECT_EQ(box.defaultButton, TButton::no);
  EXPECT_EQ(readFile(existing), "old");
  EXPECT_EQ(form->state().ListFileName, "");
  EXPECT_FALSE(form->state().ListSaved);

  // The dialog shows the name chosen last; Yes writes over the file.
  dialogs.then(existing).then(TButton::yes);
  trigger("SaveAslist1");
  EXPECT_EQ(dialogs.asked()[2].settings.fileName, existing);
  EXPECT_EQ(readFile(existing),
            "#EXTM3U\r\n#EXTINF:, - \r\n/music/a.mp3\r\n#EXTINF:, - \r\n/music/x.mp3\r\n");
  EXPECT_EQ(form->state().ListFileName, existing);
  EXPECT_TRUE(form->state().ListSaved);
}

TEST_F(ListFileTest, FailedWriteShowsTheSystemReasonAndChangesNothing) {
  const std::string unreachable = dir.file("no/such/folder/out.m3u");
  addRows({"/music/a.mp3"});
  makeUnsaved();
  dialogs.then(unreachable).then(TButton::ok);
  trigger("SaveAslist1");
  ASSERT_EQ(dialogs.asked().size(), 2u);
  const TMessageBox& box = dialogs.asked()[1].box;
  EXPECT_EQ(box.caption, "Error");
  EXPECT_EQ(box.icon, TBoxIcon::error);
  EXPECT_NE(box.text.find(unreachable), std::string::npos) << box.text;
  EXPECT_NE(box.text.find("No such file or directory"), std::string::npos) << box.text;
  EXPECT_EQ(form->state().ListFileName, "");
  EXPECT_FALSE(form->state().ListSaved);
  EXPECT_EQ(form->rows().count(), 2u);
}

// The window never writes a list into a FIFO (or a device): it would hang or replace it.
// The save stops with a message and the FIFO stays as it was.
TEST_F(ListFileTest, SaveAsOntoAFifoIsRefusedWithAMessage) {
  ASSERT_EQ(::mkfifo(dir.file("fifo").c_str(), 0666), 0);
  ASSERT_EQ(::symlink("fifo", dir.file("link.m3u").c_str()), 0);
  addRows({"/music/a.mp3"});
  makeUnsaved();
  for (const char* name : {"fifo", "link.m3u"}) {
    SCOPED_TRACE(name);
    const std::string target = dir.file(name);
    dialogs.clearRecord();
    dialogs.then(target).then(TButton::ok);
    trigger("SaveAslist1");
    ASSERT_EQ(dialogs.asked().size(), 2u);  // no overwrite question: it is no file
    const TMessageBox& box = dialogs.asked()[1].box;
    EXPECT_EQ(box.caption, "Error");
    EXPECT_EQ(box.text, "Cannot create file \"" + target +
                            "\". It is not a regular file (a device, a pipe or a socket), and a "
                            "list is saved only as one");
    struct stat info;
    ASSERT_EQ(::stat(target.c_str(), &info), 0);
    EXPECT_TRUE(S_ISFIFO(info.st_mode));
    EXPECT_EQ(form->state().ListFileName, "");
    EXPECT_FALSE(form->state().ListSaved);
  }
}

TEST_F(ListFileTest, NewListEmptiesASavedListWithoutAQuestion) {
  const std::string list = dir.file("my.m3u");
  writeFile(list, kTwoEntries);
  dialogs.then(std::vector<std::string>{list});
  trigger("Open1");
  // Rows a list starts from: still the list as opened.
  addRows({"/music/more.mp3"});
  dialogs.clearRecord();
  trigger("Newlist1");
  EXPECT_TRUE(dialogs.asked().empty());
  EXPECT_TRUE(form->rows().empty());
  EXPECT_EQ(form->state().ListFileName, "");
  EXPECT_TRUE(form->state().ListSaved);
}

TEST_F(ListFileTest, NewListWhileUnsaved) {
  // Yes saves and keeps the rows; the list is saved now, so a second New list empties it.
  const std::string target = dir.file("n.m3u");
  makeUnsaved();
  dialogs.then(TButton::yes).then(target);
  trigger("Newlist1");
  EXPECT_EQ(dialogs.boxTexts(),
            std::vector<std::string>{"List is not saved, do you want to save it?"});
  EXPECT_EQ(form->rows().count(), 1u);
  EXPECT_EQ(form->state().ListFileName, target);
  trigger("Newlist1");
  EXPECT_TRUE(form->rows().empty());
  EXPECT_EQ(form->state().ListFileName, "");

  // No empties without saving.
  makeUnsaved();
  dialogs.then(TButton::no);
  trigger("Newlist1");
  EXPECT_TRUE(form->rows().empty());
  EXPECT_TRUE(form->state().ListSaved);

  // Yes and a cancelled dialog change nothing.
  makeUnsaved();
  dialogs.then(TButton::yes).then(Dialogs::TCancel{});
  trigger("Newlist1");
  EXPECT_EQ(form->rows().count(), 1u);
  EXPECT_FALSE(form->state().ListSaved);
}

TEST_F(ListFileTest, ClosingAsksAndClosesOnlyAsAnswered) {
  struct TCase {
    const char* what;
    bool unsaved;
    bool targetExists;
    std::vector<TScriptedDialogs::TAnswer> answers;
    std::vector<std::string> boxes;
    bool closes;
    bool written;
  };
  const std::string save = "Do you want to save list before quitting?";
  const std::string quit = "Do you really want to quit?";
  const std::string overwrite =
      "File " + dir.file("t.m3u") + " already exists, do you want to overwrite it?";
  const std::vector<TCase> cases = {
      {"unsaved, No", true, false, {TButton::no}, {save}, true, false},
      {"unsaved, Cancel", true, false, {TButton::cancel}, {save}, false, false},
      {"unsaved, Yes, dialog cancelled",
       true,
       false,
       {TButton::yes, Dialogs::TCancel{}},
       {save},
       false,
       false},
      {"unsaved, Yes, saved", true, false, {TButton::yes, dir.file("t.m3u")}, {save}, true, true},
      // Declining the overwrite keeps the window and the list, instead of losing the list.
      {"unsaved, Yes, overwrite declined",
       true,
       true,
       {TButton::yes, dir.file("t.m3u"), TButton::no},
       {save, overwrite},
       false,
       false},
      {"saved, No", false, false, {TButton::no}, {quit}, false, false},
      {"saved, Yes", false, false, {TButton::yes}, {quit}, true, false},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.what);
    TearDown();
    SetUp();
    dialogs.clearRecord();
    ::unlink(dir.file("t.m3u").c_str());
    if (c.targetExists) writeFile(dir.file("t.m3u"), "old");
    if (c.unsaved) makeUnsaved();
    for (const auto& answer : c.answers) dialogs.then(answer);
    trigger("Exit1");
    EXPECT_EQ(dialogs.boxTexts(), c.boxes);
    EXPECT_EQ(!form->isVisible(), c.closes);
    if (c.written) {
      EXPECT_EQ(readFile(dir.file("t.m3u")), "#EXTM3U\r\n#EXTINF:, - \r\n/music/x.mp3\r\n");
    } else if (c.targetExists) {
      EXPECT_EQ(readFile(dir.file("t.m3u")), "old");
    }
  }
}

TEST_F(ListFileTest, ClosingWithAFailedWriteReportsItAndStaysOpen) {
  makeUnsaved();
  dialogs.then(TButton::yes).then(dir.file("missing/folder/t.m3u")).then(TButton::ok);
  EXPECT_FALSE(form->close());
  EXPECT_TRUE(form->isVisible());
  ASSERT_EQ(dialogs.asked().size(), 3u);
  EXPECT_EQ(dialogs.asked()[2].box.caption, "Error");
  EXPECT_FALSE(form->state().ListSaved);
}

}  // namespace
}  // namespace tunevine
