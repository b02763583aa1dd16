#pragma once

#include <QPointer>
#include <QWidget>
#include <chrono>
#include <functional>

#include "platform/job_runner.h"

namespace tunevine {

class TProgressWindow;

// The window's runner: each job on one worker thread (see platform/job_runner.h for why),
// while the user-interface thread runs an event loop that keeps the windows painted, applies
// the job's hand-overs, asks its questions, shows the progress window once the job has run
// for a while, and keeps every input from the main window.
class TQtJobRunner : public IJobRunner {
 public:
  struct TTiming {
    std::chrono::milliseconds showAfter{500};    // quick jobs never show a window
    std::chrono::milliseconds updateEvery{250};  // the window changes at most this often
    // Each hand-over has the views lay out and repaint, time a job shares the processor with;
    // the rows come as often as the window changes.
    std::chrono::milliseconds handOverEvery{250};
  };

  TQtJobRunner();
  explicit TQtJobRunner(TTiming timing) : timing_(timing) {}

  // The main window: it takes no input while a job runs, and owns the progress window.
  void setWindow(QWidget* window) { window_ = window; }

  TJobEnd run(const TJob& job) override;
  void requestStop() override;

  // The progress window of the job that runs, once shown; null otherwise.
  TProgressWindow* progressWindow() const { return shownWindow_; }

 private:
  TTiming timing_;
  QPointer<QWidget> window_;
  TProgressWindow* shownWindow_ = nullptr;
  std::function<void()> stop_;  // while a job runs
};

}  // namespace tunevine
