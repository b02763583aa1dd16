#include "gui/kit/disabled_window.h"

namespace tunevine {

TDisabledWindow::TDisabledWindow(QWidget& window)
    : window_(&window), focus_(window.focusWidget()), wasEnabled_(window.isEnabled()) {
  window.setEnabled(false);
}

TDisabledWindow::~TDisabledWindow() {
  if (!window_) return;
  window_->setEnabled(wasEnabled_);
  // Disabling took the focus from the window's widgets; nothing gives it back by itself.
  if (wasEnabled_ && focus_ && focus_->isVisible() && focus_->window() == window_) {
    focus_->setFocus(Qt::OtherFocusReason);
  }
}

}  // namespace tunevine
