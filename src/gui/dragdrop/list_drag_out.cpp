#include "gui/dragdrop/list_drag_out.h"

namespace tunevine {

TListDragOut::TListDragOut(const TCommandContext& context, TDropRoadSwitch dropRoad)
    : history_(context.history),
      mainWindow_(context.mainWindow),
      dropRoad_(std::move(dropRoad)),
      gesture_(context.rows, context.mouseDown, DragFilesSrc1, *this) {
  DragFilesSrc1.DropEffect = TDropEffect::deCopy;
  DragFilesSrc1.VerifyFiles = false;
  DragFilesSrc1.setDriver(&context.platform.drag);
}

void TListDragOut::ListView1MouseMove(Qt::MouseButtons buttons, QPoint point) {
  // The rows a target copied become rsCopied: one step, whose undo gives their statuses back.
  const THistory::TStep step = history_.step("Copy by dragging");
  gesture_.ListView1MouseMove(buttons.testFlag(Qt::LeftButton), point.x(), point.y());
}

void TListDragOut::setMainWindowEnabled(bool enabled) {
  if (enabled) {
    disabledDuringDrag_.reset();
  } else {
    disabledDuringDrag_.emplace(mainWindow_);
  }
}

}  // namespace tunevine
