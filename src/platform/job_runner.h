#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace tunevine {

// Long work of a command (a folder walk, a batch of file work, an index walk) runs as a job
// given to a runner, which shows its progress and lets the user stop it.
//
// Where a job runs. The window's runner runs each job on one worker thread while the
// user-interface thread keeps the windows painted and answers Cancel at once; running the
// work on the user-interface thread with events processed between steps would tie the work's
// pace to event handling and let every queued event into the middle of a command. The price
// of the worker, and the rules that pay it:
// - The folder walk moves the process's current folder, which is one for all threads. So only
//   one job runs at a time (run() refuses a second), and while it runs the main window takes
//   no commands (no shortcut, menu, tool button, drop or mouse gesture gets through), so
//   nothing on the user-interface thread that reads the current folder (opening the help file
//   by its bare name, a file dialog's default folder, a relative path) can run meanwhile.
// - A job touches neither the rows nor any window object. Its results reach the rows on the
//   user-interface thread (the item model must hear of changes there), handed over in batches
//   so that a walk of 20,000 files costs the views a few updates, not 20,000.
// - A question to the user mid-job (e.g. whether to replace a file) is asked through IDialogs
//   on the user-interface thread while the worker waits for the answer.

// What a job shows of itself in the progress window.
struct TJobProgress {
  std::string item;    // the file or folder being worked on: the bytes of its path
  std::string counts;  // what is done so far, e.g. "1204 files found" (UTF-8)
  int percent = -1;    // 0 to 100; -1 while the whole is not known
};

// The job's side of the runner, called on the thread the job runs on.
class IJobControl {
 public:
  virtual ~IJobControl() = default;

  // The latest state of the work. Cheap enough to call per file: the progress window shows
  // the latest report a few times a second.
  virtual void report(TJobProgress progress) = 0;

  // True once the user asked to stop. The job ends at the next point where it leaves the
  // user's files whole, hands over what it has, and returns.
  virtual bool stopRequested() const = 0;

  // Runs step on the user-interface thread and returns when it has ended: how a job asks the
  // user a question. What step throws comes out of this call.
  virtual void onUserThread(const std::function<void()>& step) = 0;

  // Hands a result to the user-interface thread without waiting: apply runs there after
  // everything handed over before it, and before the runner's run() returns.
  virtual void handOver(std::function<void()> apply) = 0;

  // True when the next batch of results is due (a few times a second).
  virtual bool handOverDue() = 0;
};

// A job: the caption of its progress window, and the work.
struct TJob {
  std::string title;
  std::function<void(IJobControl&)> work;
};

enum class TJobEnd { finished, stopped };

class IJobRunner {
 public:
  virtual ~IJobRunner() = default;

  // Runs the job and returns when it has ended and everything it handed over has been
  // applied: stopped when the user asked it to stop. What the job threw is thrown from here
  // after that. Called on the user-interface thread; throws std::logic_error while another
  // job runs.
  virtual TJobEnd run(const TJob& job) = 0;

  bool busy() const { return busy_; }
  // The caption of the job that runs; empty when none does.
  const std::string& runningTitle() const { return runningTitle_; }
  // Asks the job that runs to stop, as its Cancel does (closing the window asks it); nothing
  // when none runs.
  virtual void requestStop() = 0;
  // Told true when a job starts and false when it has ended, on the user-interface thread:
  // the window then computes which of its commands are enabled.
  void setBusyWatcher(std::function<void(bool)> watcher) { busyWatcher_ = std::move(watcher); }

 protected:
  // Marks the runner busy for its lifetime; throws std::logic_error when it is busy already.
  class TBusyScope {
   public:
    TBusyScope(IJobRunner& runner, const std::string& title);
    ~TBusyScope();
    TBusyScope(const TBusyScope&) = delete;
    TBusyScope& operator=(const TBusyScope&) = delete;

   private:
    IJobRunner& runner_;
  };

 private:
  void setBusy(bool busy);

  bool busy_ = false;
  std::string runningTitle_;
  std::function<void(bool)> busyWatcher_;
};

// Gathers a job's results of one kind and hands them over in batches whenever a hand-over
// is due, and the rest at the end; also when the job ends by an exception, so that what was
// found before the failure reaches the rows.
template <class T>
class THandOverBatches {
 public:
  using TApply = std::function<void(std::vector<T>)>;

  THandOverBatches(IJobControl& control, TApply apply)
      : control_(control), apply_(std::move(apply)) {}
  ~THandOverBatches() { flush(); }
  THandOverBatches(const THandOverBatches&) = delete;
  THandOverBatches& operator=(const THandOverBatches&) = delete;

  void add(T item) {
    pending_.push_back(std::move(item));
    if (control_.handOverDue()) flush();
  }

  void flush() {
    if (pending_.empty()) return;
    control_.handOver(
        [apply = apply_, batch = std::move(pending_)]() mutable { apply(std::move(batch)); });
    pending_ = {};
  }

 private:
  IJobControl& control_;
  TApply apply_;
  std::vector<T> pending_;
};

}  // namespace tunevine
