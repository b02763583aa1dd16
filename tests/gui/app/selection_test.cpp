// The selection in the views is the rows' marks: what the mouse and the keys select in each
// view, what the views paint as selected, and how little of it Qt's own record holds.
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QTest>
#include <functional>

#include "support/form_fixture.h"
#include "support/track_edits.h"

namespace tunevine {
namespace {

class SelectionTest : public testing::TFormTest {
 protected:
  QAbstractItemView* view() const { return form->listView()->currentView(); }
  QWidget* viewport() const { return view()->viewport(); }

  void press(int row, Qt::KeyboardModifiers modifiers = Qt::NoModifier,
             Qt::MouseButton button = Qt::LeftButton) {
    QTest::mousePress(viewport(), button, modifiers, rowCenter(row));
  }
  void release(int row, Qt::KeyboardModifiers modifiers = Qt::NoModifier,
               Qt::MouseButton button = Qt::LeftButton) {
    QTest::mouseRelease(viewport(), button, modifiers, rowCenter(row));
  }
  void click(int row, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    press(row, modifiers);
    release(row, modifiers);
  }
  void clickBelowTheRows() {
    const QPoint below(5, viewport()->height() - 3);
    ASSERT_FALSE(view()->indexAt(below).isValid());
    QTest::mouseClick(viewport(), Qt::LeftButton, Qt::NoModifier, below);
  }
  void key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QTest::keyClick(view(), key, modifiers);
  }
};

const char* const kViews[] = {"Report1", "List1", "SmallIcon1", "Icon1"};

using TSelected = std::vector<bool>;
TSelected rowsSelected(std::initializer_list<int> rows) {
  TSelected selected(6, false);
  for (int r : rows) selected[static_cast<std::size_t>(r)] = true;
  return selected;
}

// Each gesture in each view, on six rows, from no selection; the marks after each step.
TEST_F(SelectionTest, MouseAndKeysSelectTheRowsAsInAnyListInEveryView) {
  addRows({"/m/0.mp3", "/m/1.mp3", "/m/2.mp3", "/m/3.mp3", "/m/4.mp3", "/m/5.mp3"});
  struct TStep {
    const char* what;
    std::function<void()> gesture;
    TSelected after;
  };
  struct TCase {
    const char* what;
    std::vector<TStep> steps;
  };
  const Qt::KeyboardModifiers ctrl = Qt::ControlModifier;
  const Qt::KeyboardModifiers shift = Qt::ShiftModifier;
  const TCase cases[] = {
      {"a click selects its row alone",
       {{"click 1", [&] { click(1); }, rowsSelected({1})},
        {"click 3", [&] { click(3); }, rowsSelected({3})}}},
      {"Ctrl+click adds a row and takes one away",
       {{"click 1", [&] { click(1); }, rowsSelected({1})},
        {"ctrl 3", [&] { click(3, ctrl); }, rowsSelected({1, 3})},
        {"ctrl 4", [&] { click(4, ctrl); }, rowsSelected({1, 3, 4})},
        {"ctrl 3", [&] { click(3, ctrl); }, rowsSelected({1, 4})}}},
      {"Shift+click selects from the last row clicked, and another replaces that run",
       {{"click 1", [&] { click(1); }, rowsSelected({1})},
        {"ctrl 4", [&] { click(4, ctrl); }, rowsSelected({1, 4})},
        {"shift 2", [&] { click(2, shift); }, rowsSelected({1, 2, 3, 4})},
        {"shift 5", [&] { click(5, shift); }, rowsSelected({1, 4, 5})}}},
      {"a right click on a selected row keeps the selection, on another selects it",
       {{"click 1", [&] { click(1); }, rowsSelected({1})},
        {"ctrl 2", [&] { click(2, ctrl); }, rowsSelected({1, 2})},
        {"right 2",
         [&] {
           press(2, Qt::NoModifier, Qt::RightButton);
           release(2, Qt::NoModifier, Qt::RightButton);
         },
         rowsSelected({1, 2})},
        {"right 4",
         [&] {
           press(4, Qt::NoModifier, Qt::RightButton);
           release(4, Qt::NoModifier, Qt::RightButton);
         },
         rowsSelected({4})}}},
      {"a press on a selected row keeps the others until the button is let go",
       {{"click 1", [&] { click(1); }, rowsSelected({1})},
        {"ctrl 2", [&] { click(2, ctrl); }, rowsSelected({1, 2})},
        {"press 1", [&] { press(1); }, rowsSelected({1, 2})},
        {"release 1", [&] { release(1); }, rowsSelected({1})}}},
      {"a click below the rows selects none",
       {{"click 1", [&] { click(1); }, rowsSelected({1})},
        {"ctrl 2", [&] { click(2, ctrl); }, rowsSelected({1, 2})},
        {"below", [&] { clickBelowTheRows(); }, rowsSelected({})}}},
      {"the keys move the selection and extend it",
       {{"click 1", [&] { click(1); }, rowsSelected({1})},
        {"next", [&] { key(Qt::Key_Down); }, rowsSelected({2})},
        {"shift next", [&] { key(Qt::Key_Down, shift); }, rowsSelected({2, 3})},
        {"shift next again", [&] { key(Qt::Key_Down, shift); }, rowsSelected({2, 3, 4})},
        {"shift back", [&] { key(Qt::Key_Up, shift); }, rowsSelected({2, 3})},
        {"back", [&] { key(Qt::Key_Up); }, rowsSelected({2})}}},
  };
  for (const char* item : kViews) {
    trigger(item);
    // The list view and the small icons run their items down the columns or across the
    // lines; the keys that go to the next row are those of the view.
    const bool across = std::string_view(item) == "SmallIcon1" || std::string_view(item) == "Icon1";
    for (const TCase& c : cases) {
      if (across && std::string_view(c.what).starts_with("the keys")) continue;
      SCOPED_TRACE(std::string(item) + ": " + c.what);
      testing::changeEachTrack(form->rows(), [](TTrack& row) { row.setSelected(false); });
      view()->setFocus();
      for (const TStep& step : c.steps) {
        SCOPED_TRACE(step.what);
        step.gesture();
        EXPECT_EQ(selectedFlags(), step.after);
        EXPECT_EQ(paintedSelection(), step.after);
      }
    }
  }
}

// Marks set by the core show at once in every view; and the record Qt keeps of the
// selection holds no range per piece of it, which for a long list in many pieces made every
// paint and every sort take seconds.
TEST_F(SelectionTest, TheViewsPaintTheMarksWhileQtsRecordStaysSmall) {
  std::vector<std::string> locations;
  for (int i = 0; i < 2000; ++i) locations.push_back("/m/" + std::to_string(i) + ".mp3");
  addRows(locations);
  std::size_t at = 0;
  testing::changeEachTrack(form->rows(), [&](TTrack& row) { row.setSelected(at++ % 2 == 0); });
  for (const char* item : kViews) {
    SCOPED_TRACE(item);
    trigger(item);
    EXPECT_EQ(paintedSelection(), selectedFlags());
    EXPECT_TRUE(paintedSelection()[0]);
  }
  trigger("Report1");
  EXPECT_LE(form->selectionModel()->selection().size(), 2);
  sortDialog.then({{TSortColumn::location, true}});
  trigger("Sortlist1");
  // The marks went with their rows, wherever these are now.
  EXPECT_EQ(paintedSelection(), selectedFlags());
  EXPECT_EQ(form->rows().selectedCount(), 1000u);
  EXPECT_LE(form->selectionModel()->selection().size(), 2);
}

}  // namespace
}  // namespace tunevine
