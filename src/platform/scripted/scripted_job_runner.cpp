/*
 * Runs a job to its end inside run(), on the caller's thread, and keeps what it reports. Each run
 * makes a fresh control that counts that job's reports, while titles, progress and step counts
 * pile up in the runner across jobs. A stop comes from requestStop() or from the report limit.
 */
#include "platform/scripted/scripted_job_runner.h"

namespace tunevine {

class TScriptedJobRunner::TControl : public IJobControl {
 public:
  explicit TControl(TScriptedJobRunner& runner) : runner_(runner) {}

  void report(TJobProgress progress) override {
    runner_.reports_.push_back(std::move(progress));
    ++reportsOfThisJob_;
    if (reportsOfThisJob_ == runner_.meanwhileAt_ && runner_.meanwhile_) {
      // Emptied before the call, so the step runs once and may itself set the next one.
      const std::function<void()> meanwhile = std::move(runner_.meanwhile_);
      runner_.meanwhile_ = nullptr;
      meanwhile();
    }
  }
  bool stopRequested() const override {
    return runner_.stopAsked_ || reportsOfThisJob_ >= runner_.stopAfterReports_;
  }
  void onUserThread(const std::function<void()>& step) override {
    ++runner_.userThreadSteps_;
    step();
  }
  void handOver(std::function<void()> apply) override {
    ++runner_.handOvers_;
    apply();
  }
  // With handOverEvery_ at 3, the third and sixth askings are due.
  bool handOverDue() override { return ++asked_ % runner_.handOverEvery_ == 0; }

 private:
  TScriptedJobRunner& runner_;
  std::size_t reportsOfThisJob_ = 0;
  std::size_t asked_ = 0;
};

TJobEnd TScriptedJobRunner::run(const TJob& job) {
  TBusyScope busy(*this, job.title);
  titles_.push_back(job.title);
  // A job that threw skipped the reset below, so a stop asked then is dropped here.
  stopAsked_ = false;
  TControl control(*this);
  job.work(control);
  // Read before the flag is cleared. A job that did all its work still ends as stopped if a stop
  // was asked.
  const bool stopped = control.stopRequested();
  stopAsked_ = false;
  return stopped ? TJobEnd::stopped : TJobEnd::finished;
}

void TScriptedJobRunner::requestStop() {
  if (busy()) stopAsked_ = true;
}

void TScriptedJobRunner::meanwhile(std::size_t reports, std::function<void()> step) {
  meanwhileAt_ = reports;
  meanwhile_ = std::move(step);
}

}  // namespace tunevine
