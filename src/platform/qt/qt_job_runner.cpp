#include "platform/qt/qt_job_runner.h"

#include <QApplication>
#include <QEvent>
#include <QEventLoop>
#include <QTimer>
#include <atomic>
#include <deque>
#include <exception>
#include <future>
#include <mutex>
#include <optional>
#include <thread>

#include "platform/qt/progress_window.h"

namespace tunevine {

namespace {

using TClock = std::chrono::steady_clock;

// The meeting point of the worker and the user-interface thread: the steps the worker hands
// to that thread in order, the latest progress, and the stop request.
class TJobChannel final : public IJobControl {
 public:
  TJobChannel(QObject& userSide, std::chrono::milliseconds handOverEvery)
      : userSide_(userSide), handOverEvery_(handOverEvery), lastHandOver_(TClock::now()) {}

  void report(TJobProgress progress) override {
    const std::lock_guard lock(mutex_);
    latest_ = std::move(progress);
    fresh_ = true;
  }

  bool stopRequested() const override { return stop_.load(); }

  void onUserThread(const std::function<void()>& step) override {
    std::promise<void> done;
    std::future<void> answered = done.get_future();
    post([this, &step, &done] {
      if (asking_) asking_(true);
      try {
        step();
        done.set_value();
      } catch (...) {
        done.set_exception(std::current_exception());
      }
      if (asking_) asking_(false);
    });
    answered.get();
  }

  // Told on the user-interface thread when a step of the job's (a question to the user)
  // begins and when it has ended.
  void setAskingWatcher(std::function<void(bool)> asking) { asking_ = std::move(asking); }

  void handOver(std::function<void()> apply) override {
    lastHandOver_ = TClock::now();
    post(std::move(apply));
  }

  bool handOverDue() override { return TClock::now() - lastHandOver_ >= handOverEvery_; }

  // Worker side, at its end: the last step quits the loop, after every step before it.
  void finish(std::exception_ptr failure, QEventLoop& loop) {
    post([this, failure, &loop] {
      if (failure && !failure_) failure_ = failure;
      loop.quit();
    });
  }

  // User-interface side.
  void runPosted() {
    for (;;) {
      std::function<void()> step;
      {
        const std::lock_guard lock(mutex_);
        if (steps_.empty()) return;
        step = std::move(steps_.front());
        steps_.pop_front();
      }
      try {
        step();
      } catch (...) {
        // A hand-over that failed ends the job as a failure of the job would.
        if (!failure_) failure_ = std::current_exception();
        stop_ = true;
      }
    }
  }
  void requestStop() { stop_ = true; }
  std::optional<TJobProgress> takeFresh() {
    const std::lock_guard lock(mutex_);
    if (!fresh_) return std::nullopt;
    fresh_ = false;
    return latest_;
  }
  TJobProgress latest() {
    const std::lock_guard lock(mutex_);
    fresh_ = false;
    return latest_;
  }
  std::exception_ptr failure() const { return failure_; }

 private:
  void post(std::function<void()> step) {
    {
      const std::lock_guard lock(mutex_);
      steps_.push_back(std::move(step));
    }
    QMetaObject::invokeMethod(
        &userSide_, [this] { runPosted(); }, Qt::QueuedConnection);
  }

  QObject& userSide_;
  const std::chrono::milliseconds handOverEvery_;
  TClock::time_point lastHandOver_;  // the worker's alone
  std::mutex mutex_;
  std::deque<std::function<void()>> steps_;
  TJobProgress latest_;
  bool fresh_ = false;
  std::atomic<bool> stop_{false};
  std::exception_ptr failure_;  // the user-interface thread's alone
  std::function<void(bool)> asking_;
};

// Keeps every input from one window and what belongs to it (its views, its actions'
// shortcuts), while the windows of their own (the progress window, a question) take theirs.
class TInputBlocker : public QObject {
 public:
  explicit TInputBlocker(QWidget* window) : window_(window) {
    if (window_) qApp->installEventFilter(this);
  }
  ~TInputBlocker() override {
    if (window_) qApp->removeEventFilter(this);
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (!isInput(event->type()) || !belongsToWindow(watched)) return false;
    // A drag is told it cannot drop here. A close request goes through: the window asks
    // whether to stop the job.
    event->ignore();
    return true;
  }

 private:
  static bool isInput(QEvent::Type type) {
    switch (type) {
      case QEvent::MouseButtonPress:
      case QEvent::MouseButtonRelease:
      case QEvent::MouseButtonDblClick:
      case QEvent::MouseMove:
      case QEvent::Wheel:
      case QEvent::KeyPress:
      case QEvent::KeyRelease:
      case QEvent::ShortcutOverride:
      case QEvent::Shortcut:
      case QEvent::ContextMenu:
      case QEvent::DragEnter:
      case QEvent::DragMove:
      case QEvent::Drop:
      case QEvent::TouchBegin:
      case QEvent::TouchUpdate:
      case QEvent::TouchEnd:
        return true;
      default:
        return false;
    }
  }

  bool belongsToWindow(QObject* object) const {
    while (object && !object->isWidgetType()) object = object->parent();
    return object && static_cast<QWidget*>(object)->window() == window_;
  }

  QWidget* window_;
};

}  // namespace

TQtJobRunner::TQtJobRunner() : TQtJobRunner(TTiming{}) {}

TJobEnd TQtJobRunner::run(const TJob& job) {
  const TBusyScope busy(*this, job.title);
  const TInputBlocker blocker(window_);
  QObject userSide;
  QEventLoop loop;
  TJobChannel channel(userSide, timing_.handOverEvery);
  bool stopAsked = false;

  TProgressWindow window(job.title, window_);
  QObject::connect(&window, &TProgressWindow::stopRequested, &userSide, [&] {
    stopAsked = true;
    channel.requestStop();
  });
  // A stop asked from elsewhere is the window's Cancel, which then says it has heard.
  stop_ = [&window] { window.reject(); };
  const struct TForgetStop {
    std::function<void()>& stop;
    ~TForgetStop() { stop = nullptr; }
  } forgetStop{stop_};
  QTimer showTimer;
  showTimer.setSingleShot(true);
  QObject::connect(&showTimer, &QTimer::timeout, &userSide, [&] {
    window.showProgress(channel.latest());
    window.show();
    shownWindow_ = &window;
  });
  QTimer updateTimer;
  QObject::connect(&updateTimer, &QTimer::timeout, &userSide, [&] {
    if (!shownWindow_) return;
    if (const std::optional<TJobProgress> progress = channel.takeFresh()) {
      window.showProgress(*progress);
    }
  });
  // The time the user takes to answer a question is not the job's: the window does not come
  // up over the question (on a desktop without a window manager it would hide it), and a
  // job that goes on afterwards gets its full time again before it shows.
  channel.setAskingWatcher([&](bool asking) {
    if (shownWindow_) return;
    if (asking) {
      showTimer.stop();
    } else {
      showTimer.start(timing_.showAfter);
    }
  });
  showTimer.start(timing_.showAfter);
  updateTimer.start(timing_.updateEvery);

  std::thread worker([&] {
    std::exception_ptr failure;
    try {
      job.work(channel);
    } catch (...) {
      failure = std::current_exception();
    }
    channel.finish(failure, loop);
  });
  loop.exec();
  worker.join();
  channel.runPosted();
  shownWindow_ = nullptr;

  if (channel.failure()) std::rethrow_exception(channel.failure());
  return stopAsked ? TJobEnd::stopped : TJobEnd::finished;
}

void TQtJobRunner::requestStop() {
  if (stop_) stop_();
}

}  // namespace tunevine
