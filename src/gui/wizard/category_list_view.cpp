#include "gui/wizard/category_list_view.h"

#include <QApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QSignalBlocker>
#include <algorithm>

#include "platform/qt/native_text.h"

namespace tunevine {

TCategoryListView::TCategoryListView(const TStatusImages& images, QWidget* parent)
    : QListWidget(parent), images_(images) {
  setSelectionMode(QAbstractItemView::ExtendedSelection);
  setSelectionBehavior(QAbstractItemView::SelectRows);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  // The gesture below is the drag; Qt's own would offer the entries to other programs.
  setDragDropMode(QAbstractItemView::NoDragDrop);
  setIconSize(QSize(16, 16));
  setUniformItemSizes(true);
}

void TCategoryListView::setDragHandlers(TDragOver over, TDragDrop drop) {
  dragOver_ = std::move(over);
  dragDrop_ = std::move(drop);
}

QSize TCategoryListView::sizeHint() const {
  return {209, 185};
}

void TCategoryListView::showCategories(const TCategoryList& categories) {
  const int current = currentRow();
  // The shown selection is set from the flags here, not read into them.
  const QSignalBlocker quiet(this);
  clear();
  for (const TRefreshCategory& category : categories) {
    auto* item = new QListWidgetItem(images_.icon(category.Status, category.Removed),
                                     displayText(category.Caption), this);
    item->setSelected(category.Selected);
  }
  if (current >= 0 && count() > 0) {
    setCurrentRow(std::min(current, count() - 1), QItemSelectionModel::NoUpdate);
  }
}

void TCategoryListView::takeSelection(TCategoryList& categories) const {
  const std::size_t shown = std::min(categories.size(), static_cast<std::size_t>(count()));
  for (std::size_t i = 0; i < shown; ++i) {
    categories[i].Selected = item(static_cast<int>(i))->isSelected();
  }
}

void TCategoryListView::mousePressEvent(QMouseEvent* event) {
  pressPoint_ = event->position().toPoint();
  armed_ = event->button() == Qt::LeftButton && indexAt(pressPoint_).isValid();
  QListWidget::mousePressEvent(event);
}

void TCategoryListView::mouseMoveEvent(QMouseEvent* event) {
  // A press on the empty area selects with a rubber band, as usual.
  if (!armed_) {
    QListWidget::mouseMoveEvent(event);
    return;
  }
  if (!(event->buttons() & Qt::LeftButton)) {
    endDrag();
    return;
  }
  if (!dragging_ && (event->position().toPoint() - pressPoint_).manhattanLength() <
                        QApplication::startDragDistance()) {
    return;
  }
  const QCursor cursor(dropTargetAt(event->globalPosition()) ? Qt::DragMoveCursor
                                                             : Qt::ForbiddenCursor);
  if (!dragging_) {
    dragging_ = true;
    QGuiApplication::setOverrideCursor(cursor);
  } else {
    QGuiApplication::changeOverrideCursor(cursor);
  }
}

void TCategoryListView::mouseReleaseEvent(QMouseEvent* event) {
  if (!dragging_) {
    armed_ = false;
    QListWidget::mouseReleaseEvent(event);
    return;
  }
  // The selection stays as the press left it: the release belongs to the drag, not to a
  // click that would select the entry under it alone.
  TCategoryListView* target =
      event->button() == Qt::LeftButton ? dropTargetAt(event->globalPosition()) : nullptr;
  endDrag();
  event->accept();
  if (target) target->dragDrop_(this);
}

void TCategoryListView::keyPressEvent(QKeyEvent* event) {
  if (dragging_ && event->key() == Qt::Key_Escape) {
    endDrag();
    event->accept();
    return;
  }
  QListWidget::keyPressEvent(event);
}

void TCategoryListView::hideEvent(QHideEvent* event) {
  // A drag never outlives its window, nor leaves the cursor it set behind.
  endDrag();
  QListWidget::hideEvent(event);
}

TCategoryListView* TCategoryListView::dropTargetAt(QPointF globalPoint) const {
  const QPoint at = globalPoint.toPoint();
  for (TCategoryListView* list : window()->findChildren<TCategoryListView*>()) {
    if (!list->isVisible() || !list->rect().contains(list->mapFromGlobal(at))) continue;
    auto* source = const_cast<TCategoryListView*>(this);
    return list->dragOver_ && list->dragDrop_ && list->dragOver_(source) ? list : nullptr;
  }
  return nullptr;
}

void TCategoryListView::endDrag() {
  if (dragging_) QGuiApplication::restoreOverrideCursor();
  dragging_ = false;
  armed_ = false;
}

}  // namespace tunevine
