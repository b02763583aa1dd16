/*
 * Checks the two category lists behind the refresh wizard: those available to pick from and those
 * chosen for removal. The wizard starts with five categories, and its first activation adds a
 * "Removed" twin for each. Selected entries then move between the two lists, keeping status and
 * flag but losing their selection. Order matters throughout, so the tests compare whole lists or
 * their captions in sequence.
 */
#include "core/wizard/refresh_category.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/wizard/refresh_wizard_state.h"

namespace tunevine {
namespace {

std::vector<std::string> captionsOf(const TCategoryList& list) {
  std::vector<std::string> captions;
  for (const TRefreshCategory& category : list) captions.push_back(category.Caption);
  return captions;
}

// The list is taken by value, so the caller's copy stays as it was. Positions are not checked and
// must lie inside the list.
TCategoryList selectAt(TCategoryList list, std::initializer_list<std::size_t> positions) {
  for (std::size_t position : positions) list[position].Selected = true;
  return list;
}

TEST(RefreshCategories, TheWizardStartsWithTheFiveAndFirstActivationMakesTheTen) {
  TRefreshWizardState wizard;
  EXPECT_EQ(wizard.available.size(), 5u);
  EXPECT_TRUE(wizard.removal.empty());
  EXPECT_TRUE(wizard.checkFiles);
  EXPECT_TRUE(wizard.checkLate);

  // The fields are caption, status, removed flag and selection. Entry i + 5 repeats the status of
  // entry i with the flag set.
  const TCategoryList expected = {
      {"Deleted files", rsDeleted, false, false},
      {"Moved files", rsMoved, false, false},
      {"Copied files", rsCopied, false, false},
      {"Untouched files", rsUntouched, false, false},
      {"Not found files", rsNotFound, false, false},
      {"Removed deleted files", rsDeleted, true, false},
      {"Removed moved files", rsMoved, true, false},
      {"Removed copied files", rsCopied, true, false},
      {"Removed untouched files", rsUntouched, true, false},
      {"Removed not found files", rsNotFound, true, false},
  };
  EXPECT_EQ(wizard.available, TCategoryList(expected.begin(), expected.begin() + 5));
  wizard.firstActivation();
  EXPECT_EQ(wizard.available, expected);
  wizard.firstActivation();  // the window is activated again and again; the ten stay ten
  EXPECT_EQ(wizard.available, expected);
}

TEST(RefreshCategories, RemovedCaptionsFollowTheEntriesAtTheFirstFivePositions) {
  // The twins go in at positions 5 to 9, which pushes "extra" from 5 to 10. Each takes its status
  // and its lower-cased caption from the entry it copies, not from the wizard's usual five; that
  // is why this list has other names and another order.
  TCategoryList list = {{"Alpha ONE", rsMoved, false, false}, {"b", rsCopied, false, false},
                        {"c", rsDeleted, false, false},       {"d", rsUntouched, false, false},
                        {"E e", rsNotFound, false, false},    {"extra", rsMoved, false, false}};
  addRemovedCategories(list);
  EXPECT_EQ(captionsOf(list), (std::vector<std::string>{
                                  "Alpha ONE", "b", "c", "d", "E e", "Removed alpha one",
                                  "Removed b", "Removed c", "Removed d", "Removed e e", "extra"}));
  EXPECT_EQ(list[5].Status, rsMoved);
  EXPECT_TRUE(list[5].Removed);
  EXPECT_EQ(list[9].Status, rsNotFound);
  EXPECT_FALSE(list[10].Removed);

  // With fewer than five entries there is nothing to pair up, and the list is left alone.
  TCategoryList tooShort = {{"a", rsMoved, false, false}};
  addRemovedCategories(tooShort);
  EXPECT_EQ(tooShort.size(), 1u);
}

TEST(RefreshCategories, MovingTakesTheSelectedEntriesToTheEndInTheirOrderUnselected) {
  struct TCase {
    // The arrays behind these initializer lists live as long as cases does, because TCase is an
    // aggregate. Giving it a constructor would leave them dangling.
    std::initializer_list<std::size_t> selected;
    std::vector<std::string> left;
    std::vector<std::string> target;
  };
  const TCase cases[] = {
      {{}, {"a", "b", "c", "d"}, {"x"}},     {{0}, {"b", "c", "d"}, {"x", "a"}},
      {{1, 2}, {"a", "d"}, {"x", "b", "c"}},  // adjacent entries: none is skipped
      {{0, 3}, {"b", "c"}, {"x", "a", "d"}}, {{0, 1, 2, 3}, {}, {"x", "a", "b", "c", "d"}},
  };
  for (const TCase& c : cases) {
    // Both lists are built anew for each case, since the move changes them.
    TCategoryList from = selectAt({{"a", rsDeleted, false, false},
                                   {"b", rsMoved, true, false},
                                   {"c", rsCopied, false, false},
                                   {"d", rsNotFound, true, false}},
                                  c.selected);
    TCategoryList to = {{"x", rsUntouched, false, true}};  // its own selection stays
    moveSelectedCategories(from, to);
    EXPECT_EQ(captionsOf(from), c.left);
    EXPECT_EQ(captionsOf(to), c.target);
    for (const TRefreshCategory& entry : from) EXPECT_FALSE(entry.Selected) << entry.Caption;
    EXPECT_TRUE(to[0].Selected);
    // Starts at 1 because entry 0 is the "x" that was in the target before the move and keeps its
    // selection.
    for (std::size_t i = 1; i < to.size(); ++i) EXPECT_FALSE(to[i].Selected) << to[i].Caption;
  }
}

TEST(RefreshCategories, MovedEntriesKeepStatusAndRemovedFlagAndComeBack) {
  TRefreshWizardState wizard;
  wizard.firstActivation();
  const TCategoryList start = wizard.available;
  // The later entry is selected first on purpose: the moved ones must follow their order in the
  // list, not the order of selection. Position 6 is the twin of position 1.
  wizard.available[6].Selected = true;  // Removed moved files
  wizard.available[1].Selected = true;  // Moved files
  wizard.moveToRemoval();
  ASSERT_EQ(wizard.removal.size(), 2u);
  EXPECT_EQ(wizard.removal[0], (TRefreshCategory{"Moved files", rsMoved, false, false}));
  EXPECT_EQ(wizard.removal[1], (TRefreshCategory{"Removed moved files", rsMoved, true, false}));
  EXPECT_EQ(wizard.available.size(), 8u);

  wizard.removal[0].Selected = true;
  // A returning entry is appended, not put back at its old position 1: eight entries were left, so
  // it lands at index 8.
  wizard.moveToAvailable();
  EXPECT_EQ(captionsOf(wizard.removal), std::vector<std::string>{"Removed moved files"});
  EXPECT_EQ(wizard.available.back(), (TRefreshCategory{"Moved files", rsMoved, false, false}));
  EXPECT_EQ(findCategory(wizard.available, "Moved files"), 8u);
  // Captions are matched with regard to case, and a miss gives nullopt rather than a position.
  EXPECT_EQ(findCategory(wizard.available, "moved files"), std::nullopt);
}

}  // namespace
}  // namespace tunevine
