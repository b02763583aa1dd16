// The real keys dialog of "Sort list...", offscreen: what it shows, what it gives back, and
// that the keyboard alone gets there.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QTest>

#include "gui/app/qt_sort_dialog.h"
#include "support/modal_driver.h"

namespace tunevine {
namespace {

using testing::whenShown;

// Copies the entries in index order, so one comparison checks the texts, their order and their
// number together.
QStringList itemsOf(const QComboBox* box) {
  QStringList items;
  for (int i = 0; i < box->count(); ++i) items << box->itemText(i);
  return items;
}

TEST(SortDialog, ShowsTheKeysGivenAndEachFurtherKeyWaitsForTheOneBefore) {
  // The flag means descending: {artist, true} must show as "Descending" below, and false stands
  // for the other direction.
  const std::vector<TSortKey> shown = {{TSortColumn::artist, true}};
  TSortDialog dialog(shown);
  const QStringList columns = {
      QStringLiteral("File name"), QStringLiteral("Length"),  QStringLiteral("Artist"),
      QStringLiteral("Title"),     QStringLiteral("ID"),      QStringLiteral("Album"),
      QStringLiteral("Year"),      QStringLiteral("Comment"), QStringLiteral("Genre"),
      QStringLiteral("Location"),  QStringLiteral("Status")};
  EXPECT_EQ(itemsOf(dialog.columnBox(0)), columns);
  // Boxes after the first put "(none)" in front, which moves each column up by one: "File name" is
  // index 0 in box 0 but index 1 in box 1.
  EXPECT_EQ(itemsOf(dialog.columnBox(1)), QStringList(QStringLiteral("(none)")) + columns);
  EXPECT_EQ(dialog.columnBox(0)->currentText(), QStringLiteral("Artist"));
  EXPECT_EQ(dialog.directionBox(0)->currentText(), QStringLiteral("Descending"));
  EXPECT_EQ(dialog.columnBox(1)->currentText(), QStringLiteral("(none)"));
  EXPECT_FALSE(dialog.directionBox(1)->isEnabled());
  EXPECT_FALSE(dialog.columnBox(2)->isEnabled());
  EXPECT_EQ(dialog.keys(), shown);

  dialog.columnBox(1)->setCurrentText(QStringLiteral("Year"));
  EXPECT_TRUE(dialog.directionBox(1)->isEnabled());
  EXPECT_TRUE(dialog.columnBox(2)->isEnabled());
  dialog.columnBox(2)->setCurrentText(QStringLiteral("Status"));
  // Index 1 is "Descending", so status comes back with true, while year, whose direction is left
  // alone, comes back with false.
  dialog.directionBox(2)->setCurrentIndex(1);
  EXPECT_EQ(dialog.keys(), (std::vector<TSortKey>{{TSortColumn::artist, true},
                                                  {TSortColumn::year, false},
                                                  {TSortColumn::status, true}}));
  // A key after "(none)" counts for nothing and cannot be reached.
  dialog.columnBox(1)->setCurrentIndex(0);
  // Box 2 is not touched again after "Status" was chosen, yet keys() drops from three entries to
  // the artist key alone.
  EXPECT_FALSE(dialog.columnBox(2)->isEnabled());
  EXPECT_EQ(dialog.keys(), shown);

  const std::vector<TSortKey> three = {
      {TSortColumn::location, false}, {TSortColumn::length, true}, {TSortColumn::fileName, false}};
  // The keys are neither in column order nor in one direction, so the round trip fails if keys()
  // sorts them or mixes up their flags.
  EXPECT_EQ(TSortDialog(three).keys(), three);
}

TEST(SortDialog, TheKeyboardAloneChoosesTheKeysAndEscCancels) {
  TQtSortDialog sort;
  // Set up before chooseSortKeys, because that call returns its result only after the dialog has
  // closed.
  whenShown<TSortDialog>([](TSortDialog* dialog) {
    // Without an active window QApplication::focusWidget() could be null, and the keys below would
    // have no target.
    ASSERT_TRUE(QTest::qWaitForWindowActive(dialog));
    QWidget* focused = QApplication::focusWidget();
    ASSERT_EQ(focused, dialog->columnBox(0));
    QTest::keyClick(focused, Qt::Key_Down);  // File name -> Length
    QTest::keyClick(focused, Qt::Key_Tab);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);  // Descending
    QTest::keyClick(dialog, Qt::Key_T, Qt::AltModifier);         // "&Then by"
    ASSERT_EQ(QApplication::focusWidget(), dialog->columnBox(1));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);  // (none) -> File name
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
  });
  // The dialog starts on File name ascending. Down makes the first key Length, the second Down
  // makes it descending, and File name, now free, becomes the second key.
  EXPECT_EQ(sort.chooseSortKeys(std::vector<TSortKey>{{TSortColumn::fileName, false}}),
            (std::vector<TSortKey>{{TSortColumn::length, true}, {TSortColumn::fileName, false}}));

  whenShown<TSortDialog>([](TSortDialog* dialog) {
    dialog->columnBox(0)->setCurrentText(QStringLiteral("Genre"));
    QTest::keyClick(dialog, Qt::Key_Escape);
  });
  // Genre was chosen before Esc, so the empty result shows that a cancel hands back neither the
  // edit nor the title key it started with.
  EXPECT_EQ(sort.chooseSortKeys(std::vector<TSortKey>{{TSortColumn::title, false}}), std::nullopt);
}

}  // namespace
}  // namespace tunevine
