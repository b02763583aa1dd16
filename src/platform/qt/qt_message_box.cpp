#include "platform/qt/qt_message_box.h"

#include <QCloseEvent>
#include <QKeyEvent>

#include "platform/qt/native_text.h"

namespace tunevine {

namespace {

QMessageBox::StandardButton qtButton(TButton button) {
  switch (button) {
    case TButton::ok:
      return QMessageBox::Ok;
    case TButton::yes:
      return QMessageBox::Yes;
    case TButton::no:
      return QMessageBox::No;
    case TButton::cancel:
      return QMessageBox::Cancel;
  }
  return QMessageBox::NoButton;
}

}  // namespace

TQtMessageBox::TQtMessageBox(const TMessageBox& box, QWidget* owner)
    : QMessageBox(box.icon == TBoxIcon::error ? QMessageBox::Critical : QMessageBox::Question,
                  displayText(box.caption), displayText(box.text), QMessageBox::NoButton, owner),
      box_(box),
      escape_(escapeButtonOf(box)) {
  for (TButton b : box.buttons) addButton(qtButton(b));
  setDefaultButton(qtButton(box.defaultButton));
  if (escape_) {
    setEscapeButton(qtButton(*escape_));
  } else {
    // Tell the window manager too, so that it offers no close button.
    setWindowFlags((windowFlags() | Qt::CustomizeWindowHint | Qt::WindowTitleHint) &
                   ~Qt::WindowCloseButtonHint);
  }
}

TButton TQtMessageBox::ask() {
  const int result = exec();
  for (TButton b : box_.buttons) {
    if (result == qtButton(b)) return b;
  }
  return escape_.value_or(box_.defaultButton);
}

void TQtMessageBox::keyPressEvent(QKeyEvent* event) {
  if (!escape_ && event->matches(QKeySequence::Cancel)) {
    event->accept();
    return;
  }
  QMessageBox::keyPressEvent(event);
}

void TQtMessageBox::closeEvent(QCloseEvent* event) {
  if (!escape_) {
    event->ignore();
    return;
  }
  QMessageBox::closeEvent(event);
}

}  // namespace tunevine
