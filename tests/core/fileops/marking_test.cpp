/*
 * Checks the mark commands, which change the selected, checked and removed marks of a document's
 * rows. The tests build eight rows that hold each mix of the three marks, run a command on them
 * and compare the marks, read back as short strings, with a table of expected results. The list
 * from markCommands() is held against that table, so a command added to one and not the other
 * fails. An observer records what a view would be told.
 */
#include "core/fileops/marking.h"

#include <gtest/gtest.h>

#include <array>
#include <set>
#include <string>
#include <vector>

namespace tunevine {
namespace {

// A row's marks as three letters: s(elected), c(hecked), x (removed), "-" where clear.
std::string marksOf(const TTrack& row) {
  return std::string() + (row.selected() ? 's' : '-') + (row.checked() ? 'c' : '-') +
         (row.removed() ? 'x' : '-');
}

// The index is the mix in binary, with s as 4, c as 2 and x as 1, so row 5 is "s-x". kCases gives
// its results in this order, so a reordering here breaks that table.
const std::array<std::string, 8> kEveryMix = {"---", "--x", "-c-", "-cx",
                                              "s--", "s-x", "sc-", "scx"};

// One row for each mix of marks, each with its own status and texts.
TDocument rowsWithEveryMix() {
  TDocument rows;
  for (std::size_t i = 0; i < kEveryMix.size(); ++i) {
    const std::string name = "row" + std::to_string(i);
    // The modulo lets the eight rows take their statuses from a shorter array without reading past
    // its end.
    TTrack row(
        TFieldTexts{{name, "1:00", "A", "T", "TAG", "Al", "1999", "C", "Rock", "/m/" + name}},
        kAllRowStatuses[i % std::size(kAllRowStatuses)]);
    row.setSelected(kEveryMix[i][0] == 's');
    row.setChecked(kEveryMix[i][1] == 'c');
    row.setRemoved(kEveryMix[i][2] == 'x');
    rows.append(std::move(row));
  }
  return rows;
}

std::vector<std::string> marksOf(const TDocument& rows) {
  std::vector<std::string> marks;
  for (const TTrack& row : rows.tracks()) marks.push_back(marksOf(row));
  return marks;
}

struct TCase {
  TMarkCommand command;
  std::array<const char*, 8> after;  // the marks of the rows of kEveryMix, in order
};

// The contrast commands flip a mark, and the remove commands flip x on the rows that qualify:
// removeSelected takes row 4 from "s--" to "s-x" and row 5 from "s-x" back to "s--". The two
// transfers clear the source mark and keep a target mark already set, so selectedToChecked turns
// both "s--" and "-c-" into "-c-".
const TCase kCases[] = {
    {TMarkCommand::selectAll, {"s--", "s-x", "sc-", "scx", "s--", "s-x", "sc-", "scx"}},
    {TMarkCommand::unselectAll, {"---", "--x", "-c-", "-cx", "---", "--x", "-c-", "-cx"}},
    {TMarkCommand::contrastSelected, {"s--", "s-x", "sc-", "scx", "---", "--x", "-c-", "-cx"}},
    {TMarkCommand::checkAll, {"-c-", "-cx", "-c-", "-cx", "sc-", "scx", "sc-", "scx"}},
    {TMarkCommand::uncheckAll, {"---", "--x", "---", "--x", "s--", "s-x", "s--", "s-x"}},
    {TMarkCommand::contrastChecked, {"-c-", "-cx", "---", "--x", "sc-", "scx", "s--", "s-x"}},
    {TMarkCommand::selectedToChecked, {"---", "--x", "-c-", "-cx", "-c-", "-cx", "-c-", "-cx"}},
    {TMarkCommand::checkedToSelected, {"---", "--x", "s--", "s-x", "s--", "s-x", "s--", "s-x"}},
    {TMarkCommand::removeSelected, {"---", "--x", "-c-", "-cx", "s-x", "s--", "scx", "sc-"}},
    {TMarkCommand::removeChecked, {"---", "--x", "-cx", "-c-", "s--", "s-x", "scx", "sc-"}},
};

TEST(Marking, EachCommandGivesItsMarksOnEveryMixAndTouchesNothingElse) {
  for (const TCase& c : kCases) {
    TDocument rows = rowsWithEveryMix();
    const TDocument before = rowsWithEveryMix();
    runMarkCommand(c.command, rows);
    EXPECT_EQ(marksOf(rows), std::vector<std::string>(c.after.begin(), c.after.end()))
        << "command " << static_cast<int>(c.command);
    // Stops at a changed row count, since the loop below reads both documents by the same index.
    ASSERT_EQ(rows.count(), before.count());
    for (std::size_t i = 0; i < rows.count(); ++i) {
      EXPECT_EQ(rows.track(i).texts(), before.track(i).texts());
      EXPECT_EQ(rows.track(i).status(), before.track(i).status());
    }
  }
}

TEST(Marking, TheTableHoldsEveryCommandOnceAndTheCasesCoverIt) {
  std::set<TMarkCommand> inTable;
  for (const TMarkCommandInfo& info : markCommands()) {
    // insert() gives false for a command already in the set, which catches a double entry.
    EXPECT_TRUE(inTable.insert(info.command).second);
    EXPECT_NE(info.edit, nullptr);
  }
  std::set<TMarkCommand> tested;
  for (const TCase& c : kCases) tested.insert(c.command);
  EXPECT_EQ(inTable.size(), 10u);
  EXPECT_EQ(inTable, tested);
}

TEST(Marking, ContrastTwiceGivesTheMarksBack) {
  for (TMarkCommand command : {TMarkCommand::contrastSelected, TMarkCommand::contrastChecked,
                               TMarkCommand::removeSelected, TMarkCommand::removeChecked}) {
    TDocument rows = rowsWithEveryMix();
    runMarkCommand(command, rows);
    // Without this check a command that did nothing would pass, as the marks would match after two
    // runs anyway.
    EXPECT_NE(marksOf(rows), marksOf(rowsWithEveryMix()));
    runMarkCommand(command, rows);
    EXPECT_EQ(marksOf(rows), marksOf(rowsWithEveryMix())) << static_cast<int>(command);
  }
}

class TCountingObserver : public IDocumentObserver {
 public:
  void rowsAboutToBeInserted(std::size_t, std::size_t) override { ++other; }
  void rowsInserted() override { ++other; }
  void rowsAboutToBeRemoved(std::size_t, std::size_t) override { ++other; }
  void rowsRemoved() override { ++other; }
  void rowsAboutToBeReset() override { ++other; }
  void rowsReset() override { ++other; }
  void rowsChanged(std::size_t first, std::size_t last) override {
    ranges.emplace_back(first, last);
  }
  int other = 0;
  std::vector<std::pair<std::size_t, std::size_t>> ranges;
};

TEST(Marking, TheViewIsToldOfTheChangeAndAnEmptyListStaysQuiet) {
  for (const TMarkCommandInfo& info : markCommands()) {
    TDocument rows = rowsWithEveryMix();
    TCountingObserver observer;
    rows.setObserver(&observer);
    runMarkCommand(info.command, rows);
    // Exactly one report for the whole command, with both ends included: 0 to 7 is eight rows. The
    // observer is set after the rows are appended, so their insertion does not count.
    EXPECT_EQ(observer.ranges, (std::vector<std::pair<std::size_t, std::size_t>>{{0, 7}}));
    EXPECT_EQ(observer.other, 0);

    TDocument empty;
    TCountingObserver quiet;
    empty.setObserver(&quiet);
    runMarkCommand(info.command, empty);
    EXPECT_TRUE(empty.empty());
    EXPECT_TRUE(quiet.ranges.empty());
  }
}

}  // namespace
}  // namespace tunevine
