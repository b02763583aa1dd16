#include "support/modal_driver.h"

#include <qpa/qplatformwindow.h>

#include <QWindow>

namespace tunevine::testing {

void rejectOtherDialogs(const QDialog* keep, const char* why) {
  for (QWidget* widget : QApplication::topLevelWidgets()) {
    auto* dialog = qobject_cast<QDialog*>(widget);
    if (dialog == nullptr || dialog == keep || !dialog->isVisible()) continue;
    ADD_FAILURE() << why << ": \"" << dialog->windowTitle().toStdString() << "\"";
    dialog->reject();
  }
}

namespace {
// The rule by which the desktop platforms (X11, Wayland, Windows) make a window's title.
struct TPlatformTitleRule : QPlatformWindow {
  using QPlatformWindow::formatWindowTitle;
};
}  // namespace

QString platformTitle(const QWidget* window) {
  const QWindow* handle = window->windowHandle();
  if (handle == nullptr) return {};
  // The X11 platform's separator; the others differ only in it.
  return TPlatformTitleRule::formatWindowTitle(handle->title(),
                                               QString::fromUtf8(" \xe2\x80\x94 "));
}

}  // namespace tunevine::testing
