/*
 * Filters the mouse events of the watched viewports by one left-press state they share. A left
 * press sets it, a left release or a move without that button clears it, and it decides whether a
 * move is signalled, kept from the view, or both.
 */
#include "gui/kit/list_mouse_moves.h"

#include <QMouseEvent>

namespace tunevine {

void TListMouseMoves::watch(QAbstractItemView* view) {
  view->viewport()->installEventFilter(this);
}

bool TListMouseMoves::eventFilter(QObject* watched, QEvent* event) {
  // The filter sits on the viewport, whose parent is the view; events of other objects pass
  // untouched.
  const auto* view = qobject_cast<const QAbstractItemView*>(watched->parent());
  if (!view || watched != view->viewport()) return false;
  switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick: {
      const auto* press = static_cast<const QMouseEvent*>(event);
      if (press->button() != Qt::LeftButton) break;
      leftPress_ = view->indexAt(press->position().toPoint()).isValid() ? TLeftPress::onRow
                                                                        : TLeftPress::onNoRow;
      break;
    }
    case QEvent::MouseButtonRelease:
      if (static_cast<const QMouseEvent*>(event)->button() == Qt::LeftButton) {
        leftPress_ = TLeftPress::none;
      }
      break;
    case QEvent::MouseMove: {
      const auto* move = static_cast<const QMouseEvent*>(event);
      // A drag takes the release of the button that started it; the next move says so.
      if (!move->buttons().testFlag(Qt::LeftButton)) leftPress_ = TLeftPress::none;
      if (leftPress_ == TLeftPress::onNoRow) return false;
      const bool gestureOwnsIt = leftPress_ == TLeftPress::onRow;
      emit mouseMove(move->buttons(), move->position().toPoint());
      // True ends the event here, before the view's own handling; false lets it go on.
      return gestureOwnsIt;
    }
    default:
      break;
  }
  return false;
}

}  // namespace tunevine
