#include "gui/dragdrop/list_drag_out.h"

namespace tunevine {

TListDragOut::TListDragOut(const TCommandContext& context, TDropRoadSwitch dropRoad)
    : mainWindow_(context.mainWindow),
      dropRoad_(std::move(dropRoad)),
      gesture_(context.rows, context.mouseDown, DragFilesSrc1, *this) {
  DragFilesSrc1.DropEffect = TDropEffect::deCopy;
  DragFilesSrc1.VerifyFiles = false;
  DragFilesSrc1.setDriver(&context.platform.drag);
}

void TListDragOut::ListView1MouseMove(Qt::MouseButtons buttons, QPoint point) {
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
