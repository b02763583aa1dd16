// "List fix tool..." in the window, its windows answered by script: the folders offered, the
// walk as a job, the preview, and what Apply, Cancel and a stopped walk leave behind.
#include <gtest/gtest.h>

#include "support/form_fixture.h"
#include "support/track_edits.h"

namespace tunevine {
namespace {

using testing::makeFolder;
using testing::writeFile;

// A list saved in <dir>/lists whose music moved from /old/music to <dir>/music; a copy of one
// album lies in <dir>/backup.
class ListFixTest : public testing::TFormTest {
 protected:
  void SetUp() override {
    TFormTest::SetUp();
    for (const char* folder : {"lists", "music", "music/Band", "music/Band/Album", "music/Other",
                               "backup", "backup/Album"}) {
      makeFolder(dir.file(folder));
    }
    for (const char* file : {"music/Band/Album/01.mp3", "music/Band/Album/02.mp3",
                             "music/Other/03.mp3", "backup/Album/01.mp3"}) {
      writeFile(dir.file(file), "audio");
    }
    addRows({
        dir.file("music/Band/Album/02.mp3"),  // its file is where it says
        "/old/music/Band/Album/01.mp3",       // two files of its name
        "/old/music/Other/03.mp3",            // one
        "/old/music/Band/Album/99.mp3",       // none
    });
    testing::changeTrack(form->rows(), 1, [](TTrack& row) {
      row.setStatus(rsDeleted);
      row.setChecked(true);
      row.setField(TField::artist, "Band");
    });
    testing::changeTrack(form->rows(), 2, [](TTrack& row) { row.setStatus(rsNotFound); });
    clickRow(1);
    dialogs.then(dir.file("lists/my.m3u"));
    trigger("SaveAslist1");
    ASSERT_TRUE(form->state().ListSaved);
    before = form->rows().tracks();
  }

  std::vector<TTrack> before;
};

TEST_F(ListFixTest, ThePreviewShowsTheMissingRowsAndApplyRelinksTheAcceptedOnes) {
  listFixWindows.thenFolders({dir.file("music"), dir.file("backup")})
      .thenReview([](TRelinkReview& review) {
        review.choose(0, 1);      // the backup's copy for row 1
        review.accept(1, false);  // row 2 stays as it is
        review.accept(2, true);   // nothing to take: no effect
        return true;
      });
  trigger("listfixtool1");

  EXPECT_EQ(listFixWindows.offered(), (std::vector<std::vector<std::string>>{{dir.file("lists")}}));
  EXPECT_EQ(jobs.titles(), std::vector<std::string>{"List fix tool"});
  ASSERT_FALSE(jobs.reports().empty());
  EXPECT_EQ(jobs.reports().back().counts, "4 files in 6 folders");

  ASSERT_EQ(listFixWindows.previews().size(), 1u);
  const std::vector<TRelinkReviewRow>& shown = listFixWindows.previews()[0].rows();
  ASSERT_EQ(shown.size(), 3u);
  EXPECT_EQ(shown[0].row, 1u);
  EXPECT_EQ(shown[0].proposals, (std::vector<std::string>{dir.file("music/Band/Album/01.mp3"),
                                                          dir.file("backup/Album/01.mp3")}));
  EXPECT_TRUE(shown[0].accepted);
  EXPECT_EQ(shown[1].row, 2u);
  EXPECT_EQ(shown[1].proposals, std::vector<std::string>{dir.file("music/Other/03.mp3")});
  EXPECT_EQ(shown[2].row, 3u);
  EXPECT_TRUE(shown[2].proposals.empty());
  EXPECT_FALSE(shown[2].accepted);
  EXPECT_EQ(listFixWindows.previews()[0].prefix().oldPrefix, "/old/music/");
  EXPECT_EQ(listFixWindows.previews()[0].prefix().newPrefix, dir.file("music/"));
  EXPECT_EQ(listFixWindows.searches()[0].filesIndexed, 4u);

  // Only the accepted row changed: its Location, name and status; its marks stay.
  const TTrack& relinked = form->rows().track(1);
  EXPECT_EQ(relinked.location(), dir.file("backup/Album/01.mp3"));
  EXPECT_EQ(relinked.fileName(), "01.mp3");
  EXPECT_EQ(relinked.status(), rsUntouched);
  EXPECT_EQ(relinked.field(TField::artist), "Band");
  EXPECT_EQ(checkedFlags(), (std::vector<bool>{false, true, false, false}));
  EXPECT_EQ(selectedFlags(), (std::vector<bool>{false, true, false, false}));
  for (std::size_t row : {0u, 2u, 3u}) EXPECT_EQ(form->rows().track(row), before[row]) << row;
  EXPECT_FALSE(form->state().ListSaved);
}

TEST_F(ListFixTest, CancelChangesNothingAndTheFoldersSearchedAreOfferedAgain) {
  listFixWindows.thenFolders({});
  trigger("listfixtool1");
  EXPECT_TRUE(jobs.titles().empty());

  listFixWindows.thenFolders({dir.file("music")}).thenReview([](TRelinkReview& review) {
    review.acceptAll(true);
    return false;
  });
  trigger("listfixtool1");
  EXPECT_EQ(listFixWindows.previews().size(), 1u);
  // The folders searched last are offered again after the list's own.
  listFixWindows.thenFolders({});
  trigger("listfixtool1");
  EXPECT_EQ(listFixWindows.offered().back(),
            (std::vector<std::string>{dir.file("lists"), dir.file("music")}));
  EXPECT_EQ(form->rows().tracks(), before);
  EXPECT_TRUE(form->state().ListSaved);
}

TEST_F(ListFixTest, AnotherListStartsFromItsOwnFolderNotFromTheFoldersSearchedForThisOne) {
  const auto cancelled = [](TRelinkReview&) { return false; };
  listFixWindows.thenFolders({dir.file("music"), dir.file("backup")}).thenReview(cancelled);
  trigger("listfixtool1");

  makeFolder(dir.file("other"));
  writeFile(dir.file("other/second.m3u"), "#EXTM3U\r\n/old/music/Other/03.mp3\r\n");
  dialogs.then(std::vector<std::string>{dir.file("other/second.m3u")});
  trigger("Open1");
  listFixWindows.thenFolders({dir.file("other")}).thenReview(cancelled);
  trigger("listfixtool1");
  // Saved under another name, it is the same list, and keeps what was searched for it.
  dialogs.then(dir.file("lists/second.m3u"));
  trigger("SaveAslist1");
  listFixWindows.thenFolders({});
  trigger("listfixtool1");
  // A list begun anew has no folder of its own, and is offered none.
  trigger("Newlist1");
  addRows({"/old/music/Other/03.mp3"});
  listFixWindows.thenFolders({});
  trigger("listfixtool1");

  EXPECT_EQ(
      listFixWindows.offered(),
      (std::vector<std::vector<std::string>>{
          {dir.file("lists")}, {dir.file("other")}, {dir.file("lists"), dir.file("other")}, {}}));
}

TEST_F(ListFixTest, AStoppedWalkShowsNoPreviewAndChangesNothing) {
  jobs.stopAfterReports(2);
  listFixWindows.thenFolders({dir.file("music")});
  trigger("listfixtool1");
  EXPECT_EQ(jobs.reports().size(), 2u);
  EXPECT_TRUE(listFixWindows.previews().empty());
  EXPECT_EQ(form->rows().tracks(), before);
  EXPECT_TRUE(form->state().ListSaved);
}

TEST_F(ListFixTest, AFolderThatCannotBeOpenedIsReportedBeforeAnyWalk) {
  listFixWindows.thenFolders({dir.file("music"), dir.file("gone")});
  dialogs.then(TButton::ok);
  trigger("listfixtool1");
  ASSERT_EQ(dialogs.boxTexts().size(), 1u);
  EXPECT_NE(dialogs.boxTexts()[0].find(dir.file("gone")), std::string::npos);
  EXPECT_EQ(dialogs.asked().back().box.caption, "Error");
  EXPECT_TRUE(jobs.reports().empty());
  EXPECT_TRUE(listFixWindows.previews().empty());
  EXPECT_EQ(form->rows().tracks(), before);
}

TEST_F(ListFixTest, AListWithNothingMissingSaysSoAndAsksForNoFolder) {
  trigger("Newlist1");
  addRows({dir.file("music/Other/03.mp3")});
  dialogs.then(TButton::ok);
  trigger("listfixtool1");
  ASSERT_EQ(dialogs.asked().size(), 2u);  // the save dialog of the set-up, then this
  const TMessageBox& box = dialogs.asked().back().box;
  EXPECT_EQ(box.caption, "List fix tool");
  EXPECT_EQ(box.icon, TBoxIcon::information);
  EXPECT_EQ(box.text, "No row of the list misses its file: there is nothing to fix.");
  EXPECT_TRUE(listFixWindows.offered().empty());
}

}  // namespace
}  // namespace tunevine
