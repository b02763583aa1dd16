#include "platform/qt/qt_message_box.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QPushButton>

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
    case TButton::replace:
    case TButton::skip:
    case TButton::replaceAll:
    case TButton::skipAll:
      break;
  }
  return QMessageBox::NoButton;
}

// The buttons Qt has no standard one for: their words and their place in the row.
struct TOwnButton {
  TButton button;
  const char* text;
  QMessageBox::ButtonRole role;
};

constexpr TOwnButton kOwnButtons[] = {
    {TButton::replace, "Replace", QMessageBox::YesRole},
    {TButton::replaceAll, "Replace all", QMessageBox::YesRole},
    {TButton::skip, "Skip", QMessageBox::NoRole},
    {TButton::skipAll, "Skip all", QMessageBox::NoRole},
};

}  // namespace

TQtMessageBox::TQtMessageBox(const TMessageBox& box, QWidget* owner)
    : QMessageBox(box.icon == TBoxIcon::error ? QMessageBox::Critical : QMessageBox::Question,
                  displayText(box.caption), displayText(box.text), QMessageBox::NoButton, owner),
      box_(box),
      escape_(escapeButtonOf(box)) {
  for (TButton b : box.buttons) {
    QAbstractButton* widget = nullptr;
    for (const TOwnButton& own : kOwnButtons) {
      if (own.button == b) widget = addButton(QString::fromUtf8(own.text), own.role);
    }
    shown_.emplace_back(b, widget ? widget : addButton(qtButton(b)));
  }
  setDefaultButton(qobject_cast<QPushButton*>(widgetOf(box.defaultButton)));
  if (escape_) {
    setEscapeButton(widgetOf(*escape_));
  } else {
    // Tell the window manager too, so that it offers no close button.
    setWindowFlags((windowFlags() | Qt::CustomizeWindowHint | Qt::WindowTitleHint) &
                   ~Qt::WindowCloseButtonHint);
  }
}

QAbstractButton* TQtMessageBox::widgetOf(TButton button) const {
  for (const auto& [b, widget] : shown_) {
    if (b == button) return widget;
  }
  return nullptr;
}

TButton TQtMessageBox::ask() {
  exec();
  for (const auto& [b, widget] : shown_) {
    if (clickedButton() == widget) return b;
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
