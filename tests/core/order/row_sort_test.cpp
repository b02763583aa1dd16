/*
 * Checks sorting of track rows at two levels: sortedRowOrder, which only computes an order, and
 * sortList, which applies one to a document. The first tests build rows with rowsWith and compare
 * the returned old indexes with expected ones, by one key, by several keys and for each field. The
 * later tests sort a real TDocument with an observer attached, to see that row marks, status and
 * focus travel with their rows, and that reorder refuses an index list that is no permutation.
 */
#include "core/order/row_sort.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "support/track_edits.h"

namespace tunevine {
namespace {

// Rows named r0, r1, ... (their file name) with the given texts in one column.
std::vector<TTrack> rowsWith(TSortColumn column, const std::vector<std::string>& values) {
  std::vector<TTrack> rows;
  for (std::size_t i = 0; i < values.size(); ++i) {
    TTrack row(TFieldTexts{{"r" + std::to_string(i)}}, rsUntouched);
    // Set after the constructor has stored the r name, so when the column is the file name itself
    // the given value replaces that name.
    row.setField(fieldOfColumn(column), values[i]);
    rows.push_back(std::move(row));
  }
  return rows;
}

std::vector<std::size_t> orderBy(const std::vector<TTrack>& rows,
                                 const std::vector<TSortKey>& keys) {
  return sortedRowOrder(rows, keys);
}

TEST(RowSort, OneColumnOrdersNumbersTextsAndEmptyValues) {
  using C = TSortColumn;
  struct TCase {
    const char* what;
    C column;
    bool descending;
    std::vector<std::string> values;
    std::vector<std::size_t> expected;  // old indexes in their new order
  };
  // In the first case the numbers run -1, -0, 0.50, 2.5, 007, 9, 10 (rows 2, 7, 8, 5, 6, 1, 0),
  // then comes "abc" (row 4) and last the empty row 3. Descending puts "abc" ahead of 10 but
  // leaves row 3 at the end. Equal values keep their input order in both directions, so descending
  // is not simply the ascending result read backwards.
  const TCase cases[] = {
      {"numbers by value, texts after them, empty last",
       C::length,
       false,
       {"10", "9", "-1", "", "abc", "2.5", "007", "-0", "0.50"},
       {2, 7, 8, 5, 6, 1, 0, 4, 3}},
      {"descending reverses all but the empty value",
       C::length,
       true,
       {"10", "9", "-1", "", "abc", "2.5", "007"},
       {4, 0, 1, 6, 5, 2, 3}},
      {"equal numbers keep their order",
       C::year,
       false,
       {"1999", "01999", "+1999", "1998"},
       {3, 0, 1, 2}},
      {"long numbers compare exactly",
       C::year,
       false,
       {"123456789012345678901234567891", "123456789012345678901234567890", "9"},
       {2, 1, 0}},
      {"not quite numbers are texts",
       C::id,
       false,
       {"1.", ".5", "1e3", "- 1", "2"},
       {4, 3, 1, 0, 2}},
      {"text columns never compare as numbers", C::artist, false, {"10", "9", "1"}, {2, 0, 1}},
      {"case is ignored, equal texts keep their order",
       C::artist,
       false,
       {"beta", "Alpha", "alpha", "", "Beta", "ALPHA"},
       {1, 2, 5, 0, 4, 3}},
      {"descending keeps equal texts in order too",
       C::title,
       true,
       {"beta", "Alpha", "alpha", "", "Beta"},
       {0, 4, 1, 2, 3}},
      {"empty values last when descending", C::fileName, true, {"", "a", "", "b"}, {3, 1, 0, 2}},
      {"locations", C::location, false, {"/m/b/x.mp3", "/M/a/Y.mp3", "/m/a/x.mp3"}, {2, 1, 0}},
      {"repeated texts: each value ranked once, equal ones in order",
       C::artist,
       false,
       {"b", "a", "b", "a", "", "b", "A"},
       {1, 3, 6, 0, 2, 5, 4}},
      {"repeated texts descending",
       C::artist,
       true,
       {"b", "a", "b", "a", "", "b", "A"},
       {0, 2, 5, 1, 3, 6, 4}},
      {"many repeats: each value ranked once",
       C::year,
       true,
       {"1990", "b", "1990", "", "b", "1990", "B", "2001", "1990", "b", "2001", "1990"},
       {1, 4, 6, 9, 7, 10, 0, 2, 5, 8, 11, 3}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(orderBy(rowsWith(c.column, c.values), {{c.column, c.descending}}), c.expected);
  }
}

TEST(RowSort, StatusOrdersByItsValue) {
  std::vector<TTrack> rows = rowsWith(TSortColumn::artist, {"a", "b", "c", "d", "e"});
  const TRowStatus statuses[] = {rsNotFound, rsUntouched, rsCopied, rsUntouched, rsDeleted};
  for (std::size_t i = 0; i < rows.size(); ++i) rows[i].setStatus(statuses[i]);
  EXPECT_EQ(orderBy(rows, {{TSortColumn::status, false}}),
            (std::vector<std::size_t>{1, 3, 4, 2, 0}));
  // Descending turns the status groups around, but the two untouched rows stay 1 before 3, because
  // a tie keeps the input order.
  EXPECT_EQ(orderBy(rows, {{TSortColumn::status, true}}),
            (std::vector<std::size_t>{0, 2, 4, 1, 3}));
}

TEST(RowSort, LaterKeysDecideOnlyWhereEarlierOnesTie) {
  // Artists compare without case, so rows 0 and 2 tie, and so do rows 1, 3 and 4. Those ties are
  // what the title and year keys get to decide.
  std::vector<TTrack> rows = rowsWith(TSortColumn::artist, {"B", "a", "b", "A", "a", ""});
  const char* titles[] = {"2", "x", "1", "y", "x", "0"};
  const char* years[] = {"", "1990", "", "", "1980", ""};
  for (std::size_t i = 0; i < rows.size(); ++i) {
    rows[i].setField(TField::title, titles[i]);
    rows[i].setField(TField::year, years[i]);
  }
  const std::vector<TSortKey> keys = {
      {TSortColumn::artist, false}, {TSortColumn::title, true}, {TSortColumn::year, false}};
  // a/y; a/x twice (1980 before 1990); b/2; b/1; then the empty artist.
  EXPECT_EQ(orderBy(rows, keys), (std::vector<std::size_t>{3, 4, 1, 0, 2, 5}));
  // With no keys every row ties with every other, so the order is the one they came in.
  EXPECT_EQ(orderBy(rows, {}), (std::vector<std::size_t>{0, 1, 2, 3, 4, 5}));
}

TEST(RowSort, ColumnNamesInAnyCase) {
  EXPECT_EQ(sortColumnFromName("LOCATION"), TSortColumn::location);
  EXPECT_EQ(sortColumnFromName("Length"), TSortColumn::length);
  EXPECT_EQ(sortColumnFromName("name"), TSortColumn::fileName);
  EXPECT_EQ(sortColumnFromName("Status"), TSortColumn::status);
  // A misspelt or unknown name and the empty name give no column, not some default, so a caller
  // can tell that nothing matched.
  EXPECT_EQ(sortColumnFromName("lenght"), std::nullopt);
  EXPECT_EQ(sortColumnFromName("file"), std::nullopt);
  EXPECT_EQ(sortColumnFromName(""), std::nullopt);
}

TEST(RowSort, EachColumnOfTheListSortsByItsOwnField) {
  // Rows whose every field orders them differently: in field f, row r holds the letter
  // (r + f) mod 3, so sorting by f puts first the row that holds "a" there.
  std::vector<TTrack> rows;
  std::vector<std::array<std::string, kFieldCount>> texts(3);
  for (std::size_t r = 0; r < 3; ++r) {
    TFieldTexts fields{};
    for (std::size_t f = 0; f < kFieldCount; ++f) {
      texts[r][f] = std::string(1, static_cast<char>('a' + (r + f) % 3));
      fields[f] = texts[r][f];
    }
    rows.emplace_back(fields, rsUntouched);
  }
  for (TField field : kAllFields) {
    SCOPED_TRACE(fieldCaption(field));
    const TSortColumn column = sortColumnOf(field);
    EXPECT_EQ(sortColumnInfo(column).caption, fieldCaption(field));
    const std::size_t f = fieldIndex(field);
    // Row r holds "a" in field f where (r + f) mod 3 is 0, and "b" and "c" follow in the next
    // rows, wrapping round. For f = 1 the rows hold b, c, a, so the expected order is 2, 0, 1.
    // Sorting by a neighbouring field would give another order and fail.
    const std::vector<std::size_t> expected = {(3 - f % 3) % 3, (4 - f % 3) % 3, (5 - f % 3) % 3};
    const TSortKey key{column, false};
    EXPECT_EQ(sortedRowOrder(rows, std::span(&key, 1)), expected);
  }
}

// Records the reorders a view would hear of.
struct ReorderObserver : IDocumentObserver {
  // Inserts, removals and resets are noted when announced and their closing calls are ignored,
  // while a reorder is noted at both ends. A sort done by removing and inserting rows would
  // therefore show up here.
  std::vector<std::string> events;
  std::vector<TTrackIndex> newIndexOfOld;
  void rowsAboutToBeInserted(std::size_t, std::size_t) override { events.push_back("insert"); }
  void rowsInserted() override {}
  void rowsAboutToBeRemoved(std::size_t, std::size_t) override { events.push_back("remove"); }
  void rowsRemoved() override {}
  void rowsAboutToBeReset() override { events.push_back("reset"); }
  void rowsReset() override {}
  void rowsChanged(std::size_t, std::size_t) override { events.push_back("changed"); }
  void rowsAboutToBeReordered() override { events.push_back("reorder"); }
  void rowsReordered(std::span<const TTrackIndex> moved) override {
    events.push_back("reordered");
    // The span only views indexes held elsewhere, so they are copied to be compared after the call
    // has returned.
    newIndexOfOld.assign(moved.begin(), moved.end());
  }
};

TEST(RowSort, SortListMovesMarksStatusAndFocusWithTheRowsInOneReorder) {
  TDocument rows;
  rows.appendMany(rowsWith(TSortColumn::artist, {"c", "a", "b"}));
  // Each row gets a different mark, so that a mark left behind at its old index shows up after the
  // sort.
  testing::changeTrack(rows, 0, [](TTrack& row) {
    row.setSelected(true);
    row.setStatus(rsMoved);
  });
  testing::changeTrack(rows, 1, [](TTrack& row) { row.setChecked(true); });
  testing::changeTrack(rows, 2, [](TTrack& row) { row.setRemoved(true); });
  rows.setFocusedIndex(0);
  ReorderObserver observer;
  // Attached only after the rows are filled and marked, so the events hold nothing but what the
  // sort announces.
  rows.setObserver(&observer);
  TRunState state;
  state.firstActivation();

  const TSortKey byArtist[] = {{TSortColumn::artist, false}};
  const TSortOutcome outcome = sortList(rows, state, byArtist);
  EXPECT_TRUE(outcome.moved);
  EXPECT_FALSE(state.ListSaved);
  // This maps old index to new, the inverse of what sortedRowOrder returns. Artists c, a, b sort
  // as old rows 1, 2, 0, so old row 0 goes to 2, row 1 to 0 and row 2 to 1.
  EXPECT_EQ(outcome.newIndexOfOld, (std::vector<TTrackIndex>{2, 0, 1}));
  EXPECT_EQ(observer.events, (std::vector<std::string>{"reorder", "reordered"}));
  EXPECT_EQ(observer.newIndexOfOld, outcome.newIndexOfOld);
  EXPECT_EQ(rows.track(0).fileName(), "r1");
  EXPECT_TRUE(rows.track(0).checked());
  EXPECT_TRUE(rows.track(1).removed());
  EXPECT_TRUE(rows.track(2).selected());
  EXPECT_EQ(rows.track(2).status(), rsMoved);
  EXPECT_FALSE(rows.track(0).selected() || rows.track(1).selected());
  EXPECT_EQ(rows.focusedIndex(), 2u);

  // Sorted already: nothing moves, nothing is announced, a saved list stays saved.
  state.firstActivation();
  // The first sort left two events here, which would fail the check for silence below.
  observer.events.clear();
  const TSortOutcome again = sortList(rows, state, byArtist);
  EXPECT_FALSE(again.moved);
  EXPECT_EQ(again.newIndexOfOld, (std::vector<TTrackIndex>{0, 1, 2}));  // each row stays
  EXPECT_TRUE(state.ListSaved);
  EXPECT_TRUE(observer.events.empty());
}

TEST(RowSort, ReorderTakesOnlyAPermutation) {
  TDocument rows;
  rows.appendMany(rowsWith(TSortColumn::artist, {"a", "b", "c"}));
  // The first list has the right length but names row 0 twice and row 2 not at all; the second
  // names index 3, past the last row; the third leaves a row out.
  const std::vector<TTrackIndex> repeated = {0, 0, 1};
  const std::vector<TTrackIndex> outside = {0, 1, 3};
  const std::vector<TTrackIndex> short_ = {1, 0};
  EXPECT_THROW(rows.reorder(repeated), std::invalid_argument);
  EXPECT_THROW(rows.reorder(outside), std::invalid_argument);
  EXPECT_THROW(rows.reorder(short_), std::invalid_argument);
  // Applying {1, 0} would have put r1 first, so r0 still in front shows that a refused order moved
  // nothing there.
  EXPECT_EQ(rows.track(0).fileName(), "r0");
}

}  // namespace
}  // namespace tunevine
