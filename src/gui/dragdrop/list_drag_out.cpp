#include "gui/dragdrop/list_drag_out.h"

namespace tunevine {

TListDragOut::TListDragOut(const TCommandContext& context, TDropRoadSwitch dropRoad)
    : history_(context.history),
      mainWindow_(context.mainWindow),
      listView_(context.listView),
      dropRoad_(std::move(dropRoad)),
      gesture_(context.rows, context.mouseDown, DragFilesSrc1, *this) {
  DragFilesSrc1.DropEffect = TDropEffect::deCopy;
  DragFilesSrc1.VerifyFiles = false;
  DragFilesSrc1.setDriver(&context.platform.drag);
  // Told inside the drag loop; the rows move once it has ended (the gesture asks).
  QObject::connect(&listView_, &TPlaylistView::rowsDropped, &listView_,
                   [this](std::size_t before) { droppedAt_ = before; });
}

void TListDragOut::ListView1MouseMove(Qt::MouseButtons buttons, QPoint point) {
  // The rows a target copied become rsCopied: one step, whose undo gives their statuses back.
  // Dropped on their own list they move instead, and the step says so.
  THistory::TStep step = history_.step("Copy by dragging");
  gesture_.ListView1MouseMove(buttons.testFlag(Qt::LeftButton), point.x(), point.y());
  if (droppedAt_) step.rename("Move rows");
  droppedAt_.reset();
}

void TListDragOut::suspendDropRoad() {
  droppedAt_.reset();
  dropRoad_.remove();
  listView_.setOwnRowsDragged(true);
}

void TListDragOut::restoreDropRoad() {
  listView_.setOwnRowsDragged(false);
  dropRoad_.install();
}

void TListDragOut::setMainWindowEnabled(bool enabled) {
  if (enabled) {
    disabledDuringDrag_.reset();
  } else {
    disabledDuringDrag_.emplace(mainWindow_, listView_);
  }
}

}  // namespace tunevine
