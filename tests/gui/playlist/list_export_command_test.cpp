// File > "Export with files..." in the window: the folder dialog, the export as a job with its
// progress and Cancel, and the report at its end.
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "core/playlist/list_reader.h"
#include "support/form_fixture.h"

namespace tunevine {
namespace {

using Dialogs = TScriptedDialogs;
using testing::readFile;
using testing::writeFile;

class ListExportTest : public testing::TFormTest {
 protected:
  void SetUp() override {
    TFormTest::SetUp();
    testing::makeFolder(dir.file("music"));
    testing::makeFolder(dir.file("stick"));
    writeFile(dir.file("music/Intro: what?.mp3"), "one");
    writeFile(dir.file("music/b.mp3"), "two");
    list = dir.file("mix.m3u");
    writeFile(list, "#EXTM3U\nmusic/Intro: what?.mp3\nmusic/b.mp3\nmusic/gone.mp3\n");
    dialogs.then(std::vector<std::string>{list});
    trigger("Open1");
    ASSERT_EQ(form->rows().count(), 3u);
  }

  const Dialogs::TAsked& lastAsked() { return dialogs.asked().back(); }

  std::string list;
};

TEST_F(ListExportTest, CopiesTheFilesReportsTheRowsLeftOutAndCopiesNothingTheSecondTime) {
  dialogs.then(dir.file("stick")).then(TButton::ok);
  trigger("Exportwithfiles1");
  ASSERT_EQ(dialogs.asked().size(), 3u);
  EXPECT_EQ(dialogs.asked()[1].kind, Dialogs::TKind::selectfolder);
  EXPECT_EQ(dialogs.asked()[1].title, "Export the list with its files to");
  ASSERT_EQ(jobs.titles().size(), 1u);
  ASSERT_FALSE(jobs.reports().empty());
  EXPECT_EQ(jobs.reports().back().counts, "2 of 2 files copied");

  // The missing file's row is named in the report; the others are in the folder under the
  // names its file system takes, the list beside them with relative paths, and it opens
  // with no missing row.
  EXPECT_EQ(lastAsked().box.icon, TBoxIcon::error);
  EXPECT_EQ(lastAsked().box.text,
            "2 files copied, 0 unchanged; the list is " + dir.file("stick/mix.m3u8") + ".");
  ASSERT_EQ(lastAsked().box.items.size(), 1u);
  EXPECT_EQ(lastAsked().box.items[0],
            "Row 3 left out: The file is missing: " + dir.file("music/gone.mp3"));
  EXPECT_EQ(readFile(dir.file("stick/b.mp3")), "two");
  EXPECT_EQ(readFile(dir.file("stick/mix.m3u8")),
            "#EXTM3U\r\n#EXTINF:, - \r\nIntro: what?.mp3\r\n#EXTINF:, - \r\nb.mp3\r\n");
  TDocument exported;
  ASSERT_EQ(loadListFile(dir.file("stick/mix.m3u8"), exported).outcome, TReadOutcome::ok);
  ASSERT_EQ(exported.count(), 2u);
  for (const TTrack& row : exported.tracks()) EXPECT_EQ(row.status(), rsUntouched);

  // Without the missing row, and with nothing changed: a plain statement, nothing copied.
  clickRow(2);
  trigger("Removeselected1");
  dialogs.then(dir.file("stick")).then(TButton::ok);
  trigger("Exportwithfiles1");
  EXPECT_EQ(lastAsked().box.icon, TBoxIcon::information);
  EXPECT_EQ(lastAsked().box.text,
            "0 files copied, 2 unchanged; the list is " + dir.file("stick/mix.m3u8") + ".");
  // The export leaves the list and its rows as they were.
  EXPECT_EQ(form->rows().count(), 3u);
  EXPECT_EQ(form->state().ListFileName, list);
}

TEST_F(ListExportTest, CancelKeepsTheListOffTheFolderAndACancelledDialogDoesNothing) {
  dialogs.then(Dialogs::TCancel{});
  trigger("Exportwithfiles1");
  EXPECT_TRUE(jobs.titles().empty());

  jobs.stopAfterReports(0);
  dialogs.then(dir.file("stick")).then(TButton::ok);
  trigger("Exportwithfiles1");
  EXPECT_EQ(lastAsked().box.text,
            "0 files copied, 0 unchanged; stopped before the end, the list was not written.");
  EXPECT_NE(::access(dir.file("stick/mix.m3u8").c_str(), F_OK), 0);
  EXPECT_NE(::access(dir.file("stick/b.mp3").c_str(), F_OK), 0);

  // A folder that cannot be used stops it before the job, with the reason.
  dialogs.then(dir.file("nowhere")).then(TButton::ok);
  trigger("Exportwithfiles1");
  EXPECT_EQ(lastAsked().box.icon, TBoxIcon::error);
  EXPECT_NE(lastAsked().box.text.find(dir.file("nowhere")), std::string::npos);
  EXPECT_EQ(jobs.titles().size(), 1u);
}

}  // namespace
}  // namespace tunevine
