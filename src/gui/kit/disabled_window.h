#pragma once

#include <QPointer>
#include <QWidget>
#include <vector>

namespace tunevine {

// The main window disabled for the life of the object, as a command that works on the
// user's files keeps it: greyed and deaf to input while its dialogs, questions and
// progress window (made meanwhile, so not disabled with it) take theirs. At the end it is
// enabled again whatever happened, and the keyboard goes back where it was.
class TDisabledWindow {
 public:
  explicit TDisabledWindow(QWidget& window);
  // All of the window but one widget in it (and what that holds): the list while its own
  // rows are dragged, since the desktop brings a drag only to an enabled widget.
  TDisabledWindow(QWidget& window, QWidget& kept);
  ~TDisabledWindow();
  TDisabledWindow(const TDisabledWindow&) = delete;
  TDisabledWindow& operator=(const TDisabledWindow&) = delete;

 private:
  QPointer<QWidget> window_;
  QPointer<QWidget> focus_;
  bool wasEnabled_;
  bool whole_ = true;
  // What was disabled around the kept widget; widgets disabled already stay out of it.
  std::vector<QPointer<QWidget>> around_;
};

}  // namespace tunevine
