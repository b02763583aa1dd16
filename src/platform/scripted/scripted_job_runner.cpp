#include "platform/scripted/scripted_job_runner.h"

namespace tunevine {

class TScriptedJobRunner::TControl : public IJobControl {
 public:
  explicit TControl(TScriptedJobRunner& runner) : runner_(runner) {}

  void report(TJobProgress progress) override {
    runner_.reports_.push_back(std::move(progress));
    ++reportsOfThisJob_;
  }
  bool stopRequested() const override { return reportsOfThisJob_ >= runner_.stopAfterReports_; }
  void onUserThread(const std::function<void()>& step) override {
    ++runner_.userThreadSteps_;
    step();
  }
  void handOver(std::function<void()> apply) override {
    ++runner_.handOvers_;
    apply();
  }
  bool handOverDue() override { return ++asked_ % runner_.handOverEvery_ == 0; }

 private:
  TScriptedJobRunner& runner_;
  std::size_t reportsOfThisJob_ = 0;
  std::size_t asked_ = 0;
};

TJobEnd TScriptedJobRunner::run(const TJob& job) {
  TBusyScope busy(*this);
  titles_.push_back(job.title);
  TControl control(*this);
  job.work(control);
  return control.stopRequested() ? TJobEnd::stopped : TJobEnd::finished;
}

}  // namespace tunevine
