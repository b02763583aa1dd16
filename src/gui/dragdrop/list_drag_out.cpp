#include "gui/dragdrop/list_drag_out.h"

#include <QApplication>

namespace tunevine {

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
  if (!enabled) {
    QWidget* focus = QApplication::focusWidget();
    focusBeforeDrag_ = focus && focus->window() == &mainWindow_ ? focus : nullptr;
    mainWindow_.setEnabled(false);
    return;
  }
  mainWindow_.setEnabled(true);
  if (focusBeforeDrag_) focusBeforeDrag_->setFocus(Qt::OtherFocusReason);
  focusBeforeDrag_ = nullptr;
}

}  // namespace tunevine
