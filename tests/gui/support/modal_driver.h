#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <functional>

namespace tunevine::testing {

// The shown top-level widget of the given type, or null.
template <typename TWidget>
TWidget* shownTopLevel() {
  for (QWidget* widget : QApplication::topLevelWidgets()) {
    if (auto* found = qobject_cast<TWidget*>(widget); found && found->isVisible()) return found;
  }
  return nullptr;
}

// Closes every shown dialog but the given one, failing the test for each.
void rejectOtherDialogs(const QDialog* keep, const char* why);

// Drives the modal dialog of the given type that the next call shows: once its modal loop
// runs, `drive` gets it with real key and mouse events. A failing test cannot hang: a
// dialog that opens on top of it while it is driven (a refusal, say) is closed after a
// few seconds, and a dialog the driving left open is closed at its end; both fail the test.
template <typename TDialog>
void whenShown(std::function<void(TDialog*)> drive) {
  QTimer::singleShot(0, [drive] {
    QPointer<TDialog> dialog = shownTopLevel<TDialog>();
    if (!dialog) {
      rejectOtherDialogs(nullptr, "no dialog of the expected kind is shown");
      return;
    }
    QTimer watchdog;
    watchdog.setSingleShot(true);
    QObject::connect(&watchdog, &QTimer::timeout,
                     [&dialog] { rejectOtherDialogs(dialog, "a dialog came on top"); });
    watchdog.start(5000);
    drive(dialog);
    watchdog.stop();
    if (dialog && dialog->isVisible()) {
      ADD_FAILURE() << "the dialog is still open after the test drove it";
      dialog->reject();
    }
  });
}

// A window's title as Qt's desktop platforms hand it to the window manager.
QString platformTitle(const QWidget* window);

}  // namespace tunevine::testing
