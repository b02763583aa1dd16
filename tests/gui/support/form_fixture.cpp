#include "support/form_fixture.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QDropEvent>
#include <QImage>
#include <QMimeData>
#include <QSettings>
#include <QTest>
#include <cstdlib>

#include "core/files/path_style.h"
#include "support/track_edits.h"

namespace tunevine::testing {

void TFormTest::SetUp() {
  // Every window starts from the program's defaults (the settings live in a folder of the
  // test run's own: gui_test_main.cpp).
  QSettings(QStringLiteral("Tunevine"), QStringLiteral("tunevine")).clear();
  form = std::make_unique<TForm1>(TWindowPlatform{dialogs, opener, jobRunner(), drag, fileWork,
                                                  sortDialog, listFixWindows, renameToolWindow});
  form->show();
  form->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
}

void TFormTest::TearDown() {
  EXPECT_EQ(dialogs.unexpected(), std::vector<std::string>());
  EXPECT_EQ(dialogs.answersLeft(), 0u);
  EXPECT_EQ(sortDialog.unexpected(), std::vector<std::string>());
  EXPECT_EQ(sortDialog.answersLeft(), 0u);
  EXPECT_EQ(listFixWindows.unexpected(), std::vector<std::string>());
  EXPECT_EQ(listFixWindows.answersLeft(), 0u);
  EXPECT_EQ(renameToolWindow.unexpected(), std::vector<std::string>());
  EXPECT_EQ(renameToolWindow.answersLeft(), 0u);
  form.reset();
}

// A failed ASSERT leaves only this helper, and the test body goes on after it.
void TFormTest::trigger(std::string_view itemName) {
  QAction* item = form->action(itemName);
  ASSERT_NE(item, nullptr) << itemName;
  // A disabled item would ignore the trigger, and the test would pass on a command that
  // never ran.
  ASSERT_TRUE(item->isEnabled()) << itemName;
  item->trigger();
}

namespace {
std::vector<TTrack> tracksAt(const std::vector<std::string>& locations) {
  std::vector<TTrack> rows;
  for (const std::string& location : locations) {
    TFieldTexts texts{};
    texts[TField::location] = location;
    rows.emplace_back(testing::named(namePartOf(kNativePathStyle, location), texts), rsUntouched);
  }
  return rows;
}
}  // namespace

void TFormTest::addRows(const std::vector<std::string>& locations) {
  form->rows().appendMany(tracksAt(locations));
  form->history().clear();
}

void TFormTest::addByCommand(const std::vector<std::string>& locations) {
  form->runGuarded([&] {
    const THistory::TStep step = form->history().step("Add audio file");
    form->rows().appendMany(tracksAt(locations));
  });
}

namespace {
std::vector<bool> flags(const TDocument& rows, bool (TTrack::*flag)() const) {
  std::vector<bool> out;
  for (const TTrack& row : rows.tracks()) out.push_back((row.*flag)());
  return out;
}
}  // namespace

std::vector<bool> TFormTest::selectedFlags() const {
  return flags(form->rows(), &TTrack::selected);
}
std::vector<bool> TFormTest::checkedFlags() const {
  return flags(form->rows(), &TTrack::checked);
}
std::vector<bool> TFormTest::cutFlags() const {
  return flags(form->rows(), &TTrack::removed);
}

// The point is in viewport coordinates, which is why clickRow() clicks the viewport and not the
// view itself.
QPoint TFormTest::rowCenter(int row) const {
  QAbstractItemView* view = form->listView()->currentView();
  return view->visualRect(form->model()->index(row, 0)).center();
}

namespace {

// Whether the item is painted in the selection's colour: in a report view the whole row is
// filled with it, in the others the name's part of the item, which under an icon is a small
// part of it; an item not selected has none of it. The focused row's colour is a shade off.
bool paintedSelected(const QImage& shot, QRect item, const QPalette& palette) {
  item &= shot.rect();
  const auto near = [](QRgb a, QColor b) {
    return std::abs(qRed(a) - b.red()) < 16 && std::abs(qGreen(a) - b.green()) < 16 &&
           std::abs(qBlue(a) - b.blue()) < 16;
  };
  int highlighted = 0;
  for (int y = item.top(); y <= item.bottom(); ++y) {
    for (int x = item.left(); x <= item.right(); ++x) {
      const QRgb pixel = shot.pixel(x, y);
      highlighted += near(pixel, palette.color(QPalette::Active, QPalette::Highlight)) ||
                     near(pixel, palette.color(QPalette::Inactive, QPalette::Highlight));
    }
  }
  return highlighted * 50 > item.width() * item.height();
}

}  // namespace

std::vector<bool> TFormTest::paintedSelection() const {
  QAbstractItemView* view = form->listView()->currentView();
  QWidget* viewport = view->viewport();
  // The row under the pointer is painted in the colour of a row pointed at instead.
  QEvent leave(QEvent::Leave);
  QApplication::sendEvent(viewport, &leave);
  std::vector<bool> painted;
  QImage shot;
  for (int row = 0; row < form->model()->rowCount(); ++row) {
    const QModelIndex index = form->model()->index(row, 0);
    if (shot.isNull() || !viewport->rect().contains(view->visualRect(index))) {
      view->scrollTo(index, QAbstractItemView::PositionAtTop);
      shot = viewport->grab().toImage();
    }
    painted.push_back(paintedSelected(shot, view->visualRect(index), view->palette()));
  }
  return painted;
}

void TFormTest::clickRow(int row, Qt::KeyboardModifiers modifiers) {
  QAbstractItemView* view = form->listView()->currentView();
  QTest::mouseClick(view->viewport(), Qt::LeftButton, modifiers, rowCenter(row));
}

QPoint TFormTest::belowTheRows() const {
  return {5, form->listView()->currentView()->viewport()->height() - 5};
}

bool TFormTest::drop(const QList<QUrl>& urls, std::optional<QPoint> at) {
  QMimeData data;
  data.setUrls(urls);
  return drop(data, at);
}

bool TFormTest::drop(const QMimeData& data, std::optional<QPoint> at) {
  QWidget* viewport = form->listView()->currentView()->viewport();
  const QPoint point = at.value_or(belowTheRows());
  QDragEnterEvent enter(point, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(viewport, &enter);
  if (!enter.isAccepted()) return false;
  QDropEvent dropEvent(QPointF(point), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(viewport, &dropEvent);
  // The window takes up a drop once it has been answered.
  QCoreApplication::sendPostedEvents();
  return dropEvent.isAccepted();
}

}  // namespace tunevine::testing
