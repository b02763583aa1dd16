/*
 * Checks how a refresh deletes rows whose status and removed flag match a chosen category, and how
 * the disk check turns rows into rsNotFound before the matching (early), after it (late) or not at
 * all. removalOf builds the category list through the wizard state, and rowAt builds the rows.
 * Hand-written cases pin the rules, then random lists compare refreshRows with refreshRowByRow, a
 * plain loop kept here as the reference. The fixture supplies one existing file, one missing path
 * and one folder.
 */
#include "core/wizard/refresh_rows.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "core/files/file_exists.h"
#include "core/wizard/refresh_wizard_state.h"
#include "support/temp_dir.h"
#include "support/track_edits.h"

namespace tunevine {
namespace {

using testing::TTempDir;

// The file name is the part after the last slash; without a slash rfind gives npos, npos + 1 wraps
// to 0 and the whole location is the name.
TTrack rowAt(const std::string& location, TRowStatus status, bool cut = false) {
  TTrack row(TFieldTexts{{location.substr(location.rfind('/') + 1), "", "", "", "", "", "", "", "",
                          location}},
             status);
  row.setRemoved(cut);
  return row;
}

// The categories with these captions, as the user would move them into removal.
TCategoryList removalOf(std::initializer_list<const char*> captions) {
  TRefreshWizardState wizard;
  wizard.firstActivation();
  for (const char* caption : captions) {
    const auto at = findCategory(wizard.available, caption);
    // An unknown caption fails the test here but does not stop it, so the lookup result is checked
    // again before it is dereferenced.
    EXPECT_TRUE(at.has_value()) << caption;
    if (at) wizard.available[*at].Selected = true;
  }
  wizard.moveToRemoval();
  return wizard.removal;
}

// Members are set up in the order they are declared, so dir_ must stay first: the three paths are
// made from it. The constructor body then puts a file at here_ and a folder at folder_, and leaves
// gone_ without anything on disk.
class RefreshRowsTest : public ::testing::Test {
 protected:
  RefreshRowsTest() {
    testing::writeFile(here_, "x");
    testing::makeFolder(folder_);
  }
  TTempDir dir_;
  const std::string here_ = dir_.file("here.mp3");
  const std::string gone_ = dir_.file("gone.mp3");
  const std::string folder_ = dir_.file("folder.mp3");
};

TEST(RefreshChecks, TheBoxesGiveThreeBehaviours) {
  EXPECT_EQ(existenceCheckOf(false, false), TExistenceCheck::none);
  EXPECT_EQ(existenceCheckOf(false, true), TExistenceCheck::none);
  EXPECT_EQ(existenceCheckOf(true, false), TExistenceCheck::early);
  EXPECT_EQ(existenceCheckOf(true, true), TExistenceCheck::late);
}

TEST_F(RefreshRowsTest, OneRowThroughEveryRule) {
  struct TCase {
    const char* what;
    std::string location;
    TRowStatus status;
    bool cut;
    // The lists' backing arrays live as long as the cases table because TCase is an aggregate
    // filled in place; with a constructor taking the list they would be gone before the loop reads
    // them.
    std::initializer_list<const char*> removal;
    TExistenceCheck check;
    bool deleted;
    TRowStatus after;  // when kept
  };
  using C = TExistenceCheck;
  // The order of steps decides the outcome. Take a missing rsMoved row with "Not found files" in
  // removal: early makes it rsNotFound, then the category takes it; late compares rsMoved first,
  // finds no match, keeps the row and only then marks it. With "Deleted files" and a missing
  // rsDeleted row it is the reverse: early saves the row, late deletes it.
  const TCase cases[] = {
      {"empty removal list, start state", gone_, rsMoved, false, {}, C::late, false, rsNotFound},
      {"no test at all", gone_, rsMoved, false, {}, C::none, false, rsMoved},
      {"matched on the status it has",
       here_,
       rsDeleted,
       false,
       {"Deleted files"},
       C::none,
       true,
       rsDeleted},
      {"early: missing file deleted as not found",
       gone_,
       rsMoved,
       false,
       {"Not found files"},
       C::early,
       true,
       rsNotFound},
      {"late: same row stays, marked",
       gone_,
       rsMoved,
       false,
       {"Not found files"},
       C::late,
       false,
       rsNotFound},
      {"none: same row stays as it was",
       gone_,
       rsMoved,
       false,
       {"Not found files"},
       C::none,
       false,
       rsMoved},
      {"early: deleted-status row becomes not found first",
       gone_,
       rsDeleted,
       false,
       {"Deleted files"},
       C::early,
       false,
       rsNotFound},
      {"early: and not found files takes it",
       gone_,
       rsDeleted,
       false,
       {"Not found files"},
       C::early,
       true,
       rsNotFound},
      {"late: deleted files takes it as it is",
       gone_,
       rsDeleted,
       false,
       {"Deleted files"},
       C::late,
       true,
       rsDeleted},
      {"a folder counts as missing",
       folder_,
       rsCopied,
       false,
       {"Not found files"},
       C::early,
       true,
       rsNotFound},
      {"a folder counts as missing, late",
       folder_,
       rsCopied,
       false,
       {},
       C::late,
       false,
       rsNotFound},
      {"found again keeps not found", here_, rsNotFound, false, {}, C::late, false, rsNotFound},
      {"found again keeps not found, early",
       here_,
       rsNotFound,
       false,
       {"Moved files"},
       C::early,
       false,
       rsNotFound},
      {"existing file keeps its status",
       here_,
       rsCopied,
       false,
       {"Not found files"},
       C::early,
       false,
       rsCopied},
      {"removed row not taken by its plain category",
       here_,
       rsMoved,
       true,
       {"Moved files"},
       C::none,
       false,
       rsMoved},
      {"removed row taken by its removed category",
       here_,
       rsMoved,
       true,
       {"Removed moved files"},
       C::none,
       true,
       rsMoved},
      {"plain row not taken by the removed category",
       here_,
       rsMoved,
       false,
       {"Removed moved files"},
       C::none,
       false,
       rsMoved},
      {"removed missing row, early",
       gone_,
       rsUntouched,
       true,
       {"Removed not found files"},
       C::early,
       true,
       rsNotFound},
      {"removed missing row, early, plain category",
       gone_,
       rsUntouched,
       true,
       {"Not found files"},
       C::early,
       false,
       rsNotFound},
      {"other categories leave it",
       here_,
       rsUntouched,
       false,
       {"Deleted files", "Moved files", "Copied files", "Not found files",
        "Removed untouched files"},
       C::late,
       false,
       rsUntouched},
  };
  for (const TCase& c : cases) {
    TDocument rows;
    rows.append(rowAt(c.location, c.status, c.cut));
    // Both flags are set so that the check below can tell whether a new status leaves them alone.
    testing::changeTrack(rows, 0, [](TTrack& row) {
      row.setChecked(true);
      row.setSelected(true);
    });
    const TRefreshResult result = refreshRows(rows, removalOf(c.removal), c.check);
    EXPECT_EQ(rows.count(), c.deleted ? 0u : 1u) << c.what;
    EXPECT_EQ(result.deleted, c.deleted ? 1u : 0u) << c.what;
    if (rows.count() == 1) {
      EXPECT_EQ(rows.track(0).status(), c.after) << c.what;
      EXPECT_TRUE(rows.track(0).selected() && rows.track(0).checked()) << c.what;
      EXPECT_EQ(rows.track(0).removed(), c.cut) << c.what;
    }
  }
}

TEST_F(RefreshRowsTest, AdjacentFirstAndLastRowsAreAllDeleted) {
  // Rows 0, 1, 3, 4, 6 and 7 go, which covers neighbours and both ends; a loop that stepped on
  // after a delete would skip row 1. The files are never created, so an early check would make the
  // rows rsNotFound and none would match.
  const TRowStatus statuses[] = {rsMoved, rsMoved,  rsUntouched, rsMoved,
                                 rsMoved, rsCopied, rsMoved,     rsMoved};
  TDocument rows;
  for (std::size_t i = 0; i < std::size(statuses); ++i) {
    rows.append(rowAt(dir_.file("f" + std::to_string(i)), statuses[i]));
  }
  const TRefreshResult result =
      refreshRows(rows, removalOf({"Moved files"}), TExistenceCheck::none);
  EXPECT_EQ(result.deleted, 6u);
  ASSERT_EQ(rows.count(), 2u);
  EXPECT_EQ(rows.track(0).fileName(), "f2");
  EXPECT_EQ(rows.track(1).fileName(), "f5");
}

// The rows as the wizard's loop leaves them: row by row, deleting each match where it
// stands and staying at the same index after a delete.
void refreshRowByRow(TDocument& rows, const TCategoryList& removal, TExistenceCheck check) {
  std::size_t i = 0;
  while (i < rows.count()) {
    if (check == TExistenceCheck::early && !fileExists(rows.track(i).location())) {
      testing::changeTrack(rows, i, [](TTrack& row) { row.setStatus(rsNotFound); });
    }
    bool deleted = false;
    for (const TRefreshCategory& category : removal) {
      if (category.Status == rows.track(i).status() &&
          category.Removed == rows.track(i).removed()) {
        rows.removeAt(i);
        deleted = true;
        // After the removal index i stands for the next row, or for none at the end, so the
        // remaining categories must not be compared with it.
        break;
      }
    }
    // The deleted test must come first: it keeps the late check from marking the row that moved
    // into place i, or from reading past the end.
    if (!deleted && check == TExistenceCheck::late && !fileExists(rows.track(i).location())) {
      testing::changeTrack(rows, i, [](TTrack& row) { row.setStatus(rsNotFound); });
    }
    if (!deleted) ++i;
  }
}

TEST_F(RefreshRowsTest, GivesWhatTheRowByRowLoopGivesOnMixedLists) {
  // The fixed seed lets a failing round come back in the next run of the same build.
  std::mt19937 random(7);
  const std::string locations[] = {here_, gone_, folder_};
  TRefreshWizardState categories;
  categories.firstActivation();
  for (int round = 0; round < 60; ++round) {
    TDocument rows;
    const std::size_t count = random() % 40;
    for (std::size_t i = 0; i < count; ++i) {
      TTrack row = rowAt(locations[random() % 3], kAllRowStatuses[random() % 5], random() % 2 == 0);
      // Many rows share a location and status; the numbered names make them distinct, so deleting
      // the wrong one of two alike shows in the comparison.
      row.setField(TField::fileName, "r" + std::to_string(i));
      row.setSelected(random() % 2 == 0);
      rows.append(std::move(row));
    }
    TCategoryList removal;
    for (const TRefreshCategory& category : categories.available) {
      if (random() % 4 == 0) removal.push_back(category);
    }
    // The cast needs the three checks to have the values 0, 1 and 2.
    const TExistenceCheck check = static_cast<TExistenceCheck>(random() % 3);

    TDocument expected = rows;
    refreshRowByRow(expected, removal, check);
    // The same with each file's answer handed over, as a read just found them.
    TDocument withAnswers = rows;
    std::vector<bool> answers;
    // One answer per row, taken in the order of the list before anything is deleted.
    for (const TTrack& row : rows.tracks()) answers.push_back(fileExists(row.location()));
    const TRefreshResult result = refreshRows(rows, removal, check);
    ASSERT_EQ(rows.tracks(), expected.tracks()) << "round " << round;
    EXPECT_EQ(result.deleted + rows.count(), count);
    refreshRows(withAnswers, removal, check, &answers);
    ASSERT_EQ(withAnswers.tracks(), expected.tracks()) << "round " << round << ", answers given";
  }
}

TEST_F(RefreshRowsTest, AnswersHandedOverAreNotTestedAgain) {
  // The disk says otherwise than the answers: the refresh must go by the answers.
  for (const TExistenceCheck check : {TExistenceCheck::early, TExistenceCheck::late}) {
    TDocument rows;
    rows.append(rowAt(gone_, rsDeleted));
    rows.append(rowAt(here_, rsMoved));
    rows.append(rowAt(here_, rsUntouched));
    // Answers go by the row's place in the original list. Row 1 is deleted and row 2 moves up to
    // 1, yet it must still get answers[2], false, and so become rsNotFound; answers[1] would leave
    // it rsUntouched. Row 0 stays rsDeleted although its file is missing, as its answer is true.
    const std::vector<bool> answers = {true, true, false};
    refreshRows(rows, removalOf({"Moved files"}), check, &answers);
    ASSERT_EQ(rows.count(), 2u);
    EXPECT_EQ(rows.track(0).status(), rsDeleted);
    EXPECT_EQ(rows.track(1).status(), rsNotFound);
  }
}

TEST_F(RefreshRowsTest, TheWizardRefreshesWithItsListAndBoxes) {
  TRefreshWizardState wizard;
  wizard.firstActivation();
  wizard.available[*findCategory(wizard.available, "Not found files")].Selected = true;
  wizard.moveToRemoval();
  // The wizard is shared by the four runs, with its removal list filled once above; each run sets
  // both boxes again and starts from a fresh row for a missing file.
  const auto run = [&](bool box1, bool box2) {
    TDocument rows;
    rows.append(rowAt(gone_, rsMoved));
    wizard.checkFiles = box1;
    wizard.checkLate = box2;
    wizard.refresh(rows);
    return rows.empty() ? std::string("deleted")
                        : std::string(rowStatusName(rows.track(0).status()));
  };
  EXPECT_EQ(run(true, false), "deleted");
  EXPECT_EQ(run(true, true), "rsNotFound");
  EXPECT_EQ(run(false, true), "rsMoved");
  EXPECT_EQ(run(false, false), "rsMoved");
}

// A stream's row is not looked for on the disk: the file check never makes it rsNotFound,
// so removing "Not found files" keeps it.
TEST_F(RefreshRowsTest, TheFileCheckLeavesAStreamsRow) {
  for (const TExistenceCheck check : {TExistenceCheck::early, TExistenceCheck::late}) {
    TDocument rows;
    rows.append(rowAt("http://host/s.mp3", rsUntouched));
    // The missing file shows that the check did run: early deletes its row and leaves one, late
    // only marks it and leaves two.
    rows.append(rowAt(gone_, rsUntouched));
    refreshRows(rows, removalOf({"Not found files"}), check);
    ASSERT_EQ(rows.count(), check == TExistenceCheck::early ? 1u : 2u);
    EXPECT_EQ(rows.track(0).location(), "http://host/s.mp3");
    EXPECT_EQ(rows.track(0).status(), rsUntouched);
  }
}

}  // namespace
}  // namespace tunevine
