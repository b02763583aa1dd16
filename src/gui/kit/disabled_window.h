#pragma once

#include <QPointer>
#include <QWidget>

namespace tunevine {

// The main window disabled for the life of the object, as a command that works on the
// user's files keeps it: greyed and deaf to input while its dialogs, questions and
// progress window (made meanwhile, so not disabled with it) take theirs. At the end it is
// enabled again whatever happened, and the keyboard goes back where it was.
class TDisabledWindow {
 public:
  explicit TDisabledWindow(QWidget& window);
  ~TDisabledWindow();
  TDisabledWindow(const TDisabledWindow&) = delete;
  TDisabledWindow& operator=(const TDisabledWindow&) = delete;

 private:
  QPointer<QWidget> window_;
  QPointer<QWidget> focus_;
  bool wasEnabled_;
};

}  // namespace tunevine
