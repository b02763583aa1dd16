#pragma once

#include <QDialog>

#include "platform/job_runner.h"

class QLabel;
class QProgressBar;
class QPushButton;

namespace tunevine {

// The window of a long job: what is being worked on, what is done, a bar, and Cancel. Esc
// and the frame's close button ask to stop as Cancel does; the window closes only when the
// job has ended.
class TProgressWindow : public QDialog {
  Q_OBJECT

 public:
  TProgressWindow(const std::string& title, QWidget* owner);

  void showProgress(const TJobProgress& progress);
  // How many times the shown progress changed.
  int updates() const { return updates_; }

  void reject() override;

 signals:
  void stopRequested();

 private:
  void askToStop();

  QLabel* item_;
  QLabel* counts_;
  QProgressBar* bar_;
  QPushButton* cancel_;
  int updates_ = 0;
};

}  // namespace tunevine
