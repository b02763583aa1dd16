// The status bar's counts, the filter box, "Select duplicates", the column menu of the
// header, and the Help menu.
#include <QApplication>
#include <QCheckBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QTest>
#include <QTreeView>

#include "core/app/version.h"
#include "gui/app/user_manual.h"
#include "gui/wizard/form4.h"
#include "support/form_fixture.h"
#include "support/modal_driver.h"

namespace tunevine::testing {
namespace {

// Loads rows into the window, acts on it through commands, keys and a header signal, and reads the
// result back from the status text, the hidden rows, the selection flags and the recorded dialogs
// and opened files. The form, dialogs and opener come from the fixture and are shared by the
// helpers and the test bodies. Some results lag behind the action, so statusText waits before it
// reads and the filter tests mostly call applyNow before they look at the rows. Answers to
// dialogs, and steps to run inside one, have to be set up before the command that opens it.
class StatusFindHelpTest : public TFormTest {
 protected:
  // Rows with a name, artist, album, length and status each.
  void addSongs(const std::vector<std::array<const char*, 5>>& songs) {
    std::vector<TTrack> rows;
    // The first text is the whole location. The displayed name is what follows its last slash, so
    // "/m/a.mp3" gives "a.mp3"; without a slash, rfind gives npos, npos + 1 wraps to 0 and the
    // whole text is the name.
    for (const auto& [location, artist, album, length, status] : songs) {
      const std::string path = location;
      // The texts go in by position: name 0, length 1, artist 2, album 5, location 9. Only the
      // exact word "missing" gives rsDeleted; any other status text gives rsUntouched.
      rows.emplace_back(TFieldTexts{{path.substr(path.rfind('/') + 1), length, artist, "", "",
                                     album, "", "", "", path}},
                        std::string_view(status) == "missing" ? rsDeleted : rsUntouched);
    }
    form->rows().appendMany(std::move(rows));
  }
  std::string statusText() const {
    // The count comes in a batch once the window has time.
    QTest::qWait(120);
    return form->statusCounts()->text().toStdString();
  }
  // Row numbers of the model in ascending order, so a result can be compared directly with a
  // literal list.
  std::vector<int> shownRows() const {
    std::vector<int> shown;
    for (int row = 0; row < form->model()->rowCount(); ++row) {
      if (!form->listView()->isRowHidden(row)) shown.push_back(row);
    }
    return shown;
  }
};

TEST_F(StatusFindHelpTest, CountsFollowAddsMarksAndARefresh) {
  EXPECT_EQ(statusText(), "0 rows");
  // The total adds only lengths that are plain seconds: 3600 + 61 = 3661, shown as 1:01:01. The
  // "-1" and the "2:00" add nothing; counting the latter as 120 seconds would give 1:03:01.
  addSongs({{"/m/a.mp3", "A", "", "3600", "ok"},
            {"/m/b.mp3", "B", "", "-1", "missing"},
            {"/m/c.mp3", "C", "", "61", "missing"},
            {"/m/d.mp3", "D", "", "2:00", "ok"}});
  EXPECT_EQ(statusText(), "4 rows, 2 missing - 1:01:01");
  trigger("Selectall1");
  EXPECT_EQ(statusText(), "4 rows, 4 selected, 2 missing - 1:01:01");
  // Removing only marks the rows, so the count stays at 4 and the total keeps its value. The click
  // afterwards leaves row 0 as the only selected one.
  trigger("Removeselected1");
  clickRow(0);
  EXPECT_EQ(statusText(), "4 rows, 1 selected, 4 removed, 2 missing - 1:01:01");

  // The refresh deletes the rows of "Removed deleted files".
  whenShown<TForm4>([](TForm4* wizard) {
    // These steps run while the trigger below is still inside the wizard, which is why they are
    // registered before it.
    auto* available = wizard->findChild<QListWidget*>(QStringLiteral("ListV1"));
    const auto deleted =
        available->findItems(QStringLiteral("Removed deleted files"), Qt::MatchExactly);
    ASSERT_EQ(deleted.size(), 1);
    QTest::mouseClick(available->viewport(), Qt::LeftButton, Qt::NoModifier,
                      available->visualItemRect(deleted.front()).center());
    QTest::mouseClick(wizard->findChild<QWidget*>(QStringLiteral("Button3")), Qt::LeftButton);
    wizard->findChild<QCheckBox*>(QStringLiteral("CheckBox1"))->setChecked(false);
    QTest::mouseClick(wizard->findChild<QWidget*>(QStringLiteral("Button2")), Qt::LeftButton);
  });
  trigger("refreshlist1");
  // Rows b and c are both marked removed and missing, so they go. Rows a and d stay with their
  // removed marks, a still selected, and only a has a countable length: 3600 seconds, 1:00:00. A
  // count of zero is left out, so "missing" no longer appears.
  EXPECT_EQ(form->rows().count(), 2u);
  EXPECT_EQ(statusText(), "2 rows, 1 selected, 2 removed - 1:00:00");
}

TEST_F(StatusFindHelpTest, TheFilterShowsMatchingRowsAndHiddenRowsLeaveTheSelection) {
  // The last row has "blue" only in its folder, which shows that the location is not searched.
  addSongs({{"/m/Blue Train.mp3", "John Coltrane", "Blue Train", "", "ok"},
            {"/m/So What.mp3", "Miles Davis", "Kind of Blue", "", "ok"},
            {"/m/Naima.mp3", "John Coltrane", "Giant Steps", "", "ok"},
            {"/blue/x.mp3", "", "", "", "ok"}});
  QTest::keyClick(form->listView()->currentView(), Qt::Key_K, Qt::ControlModifier);
  TListFilter* box = form->filterBox();
  ASSERT_EQ(QApplication::focusWidget(), box);
  const struct {
    const char* text;
    std::vector<int> shown;
  } cases[] = {
      {"blue", {0, 1}},      // a name, an album; not the folder of the last
      {"COLTRANE", {0, 2}},  // an artist, in any case
      {"giant steps", {2}},  // an album
      {"nothing", {}},      {"", {0, 1, 2, 3}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    box->setText(QString::fromLatin1(c.text));
    // Applies the new text at once, so the check does not depend on timing.
    box->applyNow();
    EXPECT_EQ(shownRows(), c.shown);
  }
  // Select all, then filter: the hidden rows leave the selection, and "Select all" with the
  // filter on selects only what it shows.
  trigger("Selectall1");
  // The last case left the box empty, so the typed letters are the whole filter. Leaving text
  // behind there would make this a different search.
  QTest::keyClicks(box, QStringLiteral("coltrane"));
  box->applyNow();
  EXPECT_EQ(selectedFlags(), (std::vector<bool>{true, false, true, false}));
  // Starting from an empty selection shows that rows 1 and 3 are skipped by the command itself,
  // not merely left over from the filtering above.
  trigger("Unselectall1");
  trigger("Selectall1");
  EXPECT_EQ(selectedFlags(), (std::vector<bool>{true, false, true, false}));
  // Rows added meanwhile are filtered too.
  addSongs({{"/m/Impressions.mp3", "John Coltrane", "", "", "ok"}, {"/m/y.mp3", "", "", "", "ok"}});
  // The new rows are 4 and 5. Only row 4 has Coltrane as its artist, so it joins 0 and 2.
  box->applyNow();
  EXPECT_EQ(shownRows(), (std::vector<int>{0, 2, 4}));
  // Esc empties the box; "/" comes back to it.
  box->setFocus();
  // No applyNow follows: Esc has to bring the hidden rows back by itself.
  QTest::keyClick(box, Qt::Key_Escape);
  EXPECT_TRUE(box->text().isEmpty());
  EXPECT_EQ(shownRows(), (std::vector<int>{0, 1, 2, 3, 4, 5}));
  form->listView()->currentView()->setFocus();
  QTest::keyClick(form->listView()->currentView(), Qt::Key_Slash);
  EXPECT_EQ(QApplication::focusWidget(), box);
}

TEST_F(StatusFindHelpTest, SelectDuplicatesSelectsEveryRepeatOfAnEarlierLocation) {
  addRows({"/m/a.mp3", "/m/b.mp3", "/m/a.mp3", "/m/c.mp3", "/m/b.mp3", "/m/a.mp3"});
  // Row 0 is selected first to show that the command replaces the selection instead of adding to
  // it.
  clickRow(0);
  trigger("Selectduplicates1");
  // The location of row 0 returns in rows 2 and 5 and that of row 1 in row 4. The first occurrence
  // is never selected, so one row of each location is left out.
  EXPECT_EQ(selectedFlags(), (std::vector<bool>{false, false, true, false, true, true}));
  EXPECT_EQ(form->action("Selectduplicates1")->parent(), form.get());
  EXPECT_NE(form->findChild<QMenu*>(QStringLiteral("Edit1"))
                ->actions()
                .indexOf(form->action("Selectduplicates1")),
            -1);
}

TEST_F(StatusFindHelpTest, TheHeadersMenuHidesAndShowsColumnsButNeverTheFileName) {
  QHeaderView* header = form->listView()->reportView()->header();
  // Emits the signal directly instead of simulating a right click. The menu is looked up after
  // this returns, so it has to open without blocking.
  header->customContextMenuRequested(QPoint(5, 5));
  auto* menu = form->listView()->findChild<QMenu*>(QStringLiteral("ColumnMenu"));
  ASSERT_NE(menu, nullptr);
  ASSERT_EQ(menu->actions().size(), 10);
  EXPECT_EQ(menu->actions()[1]->text(), QStringLiteral("Length"));
  // Action 0 belongs to the file name column and is disabled, so that column cannot be hidden from
  // here.
  EXPECT_FALSE(menu->actions()[0]->isEnabled());
  menu->actions()[9]->trigger();
  EXPECT_TRUE(header->isSectionHidden(9));
  menu->actions()[9]->trigger();
  EXPECT_FALSE(header->isSectionHidden(9));
  // Being shown is not enough: the column must also come back with a usable width.
  EXPECT_GT(header->sectionSize(9), 20);
  menu->close();
}

TEST_F(StatusFindHelpTest, HelpOpensTheManualBesideTheProgramAndAboutNamesVersionAndLicence) {
  // The build puts the manual where the program looks for it, beside the tests too.
  const std::optional<std::string> manual = findUserManual();
  ASSERT_TRUE(manual.has_value());
  // The folder before this part depends on the build, so only the end of the path is compared.
  EXPECT_NE(manual->find("share/tunevine/manual/index.html"), std::string::npos);
  QTest::keyClick(form->listView()->currentView(), Qt::Key_F1);
  EXPECT_EQ(opener.opened(), std::vector<std::string>{*manual});

  // Queued before the command, because the About box takes its answer as soon as it is asked.
  dialogs.then(TButton::ok);
  trigger("About1");
  ASSERT_EQ(dialogs.asked().size(), 1u);
  const TMessageBox& box = dialogs.asked()[0].box;
  EXPECT_EQ(box.caption, "About Tunevine");
  EXPECT_EQ(box.icon, TBoxIcon::information);
  EXPECT_NE(box.text.find(std::string("Tunevine ") + kTunevineVersion), std::string::npos);
  EXPECT_NE(box.text.find("GPL-3.0-or-later"), std::string::npos);
  EXPECT_NE(box.text.find(*manual), std::string::npos);
  EXPECT_EQ(opener.opened().size(), 1u);  // About opens nothing
}

}  // namespace
}  // namespace tunevine::testing
