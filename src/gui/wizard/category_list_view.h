#pragma once

#include <QListWidget>
#include <QPoint>
#include <functional>

#include "core/wizard/refresh_category.h"
#include "gui/kit/status_images.h"

namespace tunevine {

// One of the refresh wizard's two category lists: each entry's caption with the status
// picture of its rows (dimmed for the removed categories), several entries selectable, no
// editing. Pressing an entry and moving the mouse drags the list itself to the list under
// the pointer in the same window; the window decides with the two handlers given whether
// that list takes the drag and what the drop does. The drag is plain mouse handling inside
// the program: nothing leaves the window, and no platform drag is started.
class TCategoryListView : public QListWidget {
  Q_OBJECT

 public:
  // Whether a list takes a drag from the source, and the drop of it.
  using TDragOver = std::function<bool(QObject* source)>;
  using TDragDrop = std::function<void(QObject* source)>;

  explicit TCategoryListView(const TStatusImages& images, QWidget* parent = nullptr);

  void setDragHandlers(TDragOver over, TDragDrop drop);

  // Shows the entries with their selections; the current entry stays at its position as far
  // as the list reaches.
  void showCategories(const TCategoryList& categories);
  // Copies the shown selection into the entries' Selected flags.
  void takeSelection(TCategoryList& categories) const;

  bool dragging() const { return dragging_; }

  QSize sizeHint() const override;

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void hideEvent(QHideEvent* event) override;

 private:
  // The category list of this window under a point of the screen that takes this list's
  // drag, or null.
  TCategoryListView* dropTargetAt(QPointF globalPoint) const;
  void endDrag();

  const TStatusImages& images_;
  TDragOver dragOver_;
  TDragDrop dragDrop_;
  QPoint pressPoint_;
  bool armed_ = false;  // the left button went down on an entry
  bool dragging_ = false;
};

}  // namespace tunevine
