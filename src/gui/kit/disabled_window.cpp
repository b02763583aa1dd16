#include "gui/kit/disabled_window.h"

namespace tunevine {

TDisabledWindow::TDisabledWindow(QWidget& window)
    : window_(&window), focus_(window.focusWidget()), wasEnabled_(window.isEnabled()) {
  window.setEnabled(false);
}

TDisabledWindow::TDisabledWindow(QWidget& window, QWidget& kept)
    : window_(&window),
      focus_(window.focusWidget()),
      wasEnabled_(window.isEnabled()),
      whole_(false) {
  // Each widget on the way from the kept one up to the window stays; everything beside them
  // goes grey.
  for (QWidget* inner = &kept; inner != &window && inner->parentWidget();
       inner = inner->parentWidget()) {
    for (QObject* child : inner->parentWidget()->children()) {
      auto* beside = qobject_cast<QWidget*>(child);
      if (!beside || beside == inner || beside->testAttribute(Qt::WA_ForceDisabled)) continue;
      beside->setEnabled(false);
      around_.emplace_back(beside);
    }
  }
}

TDisabledWindow::~TDisabledWindow() {
  if (!window_) return;
  if (whole_) window_->setEnabled(wasEnabled_);
  for (const QPointer<QWidget>& beside : around_) {
    if (beside) beside->setEnabled(true);
  }
  // Disabling took the focus from the window's widgets; nothing gives it back by itself.
  if (wasEnabled_ && focus_ && focus_->isVisible() && focus_->window() == window_) {
    focus_->setFocus(Qt::OtherFocusReason);
  }
}

}  // namespace tunevine
