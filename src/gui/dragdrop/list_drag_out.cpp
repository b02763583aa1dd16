/*
 * Configures the list's drag source and feeds mouse moves to the gesture, which calls back into
 * this object to switch dropping and the main window off and on.
 */
#include "gui/dragdrop/list_drag_out.h"

namespace tunevine {

// DragFilesSrc1 is declared before gesture_, so it is already constructed when gesture_ receives
// it.
TListDragOut::TListDragOut(TPlaylistRows& rows, TRunState& state, IDragDriver& driver,
                           QWidget& mainWindow, TDropRoadSwitch dropRoad)
    : mainWindow_(mainWindow),
      dropRoad_(std::move(dropRoad)),
      gesture_(rows, state, DragFilesSrc1, *this) {
  DragFilesSrc1.DropEffect = TDropEffect::deCopy;
  DragFilesSrc1.VerifyFiles = false;
  DragFilesSrc1.setDriver(&driver);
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
