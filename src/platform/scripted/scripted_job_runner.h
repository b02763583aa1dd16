#pragma once

#include <cstddef>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "platform/job_runner.h"

namespace tunevine {

// Runs each job at once on the calling thread, with the window's runner's contract: steps
// for the user-interface thread and hand-overs run in place and in order, what the job
// throws comes out of run(), and a second job while one runs is refused. A test says when
// the user asks to stop and how often a hand-over is due, and reads what the jobs reported.
class TScriptedJobRunner : public IJobRunner {
 public:
  TJobEnd run(const TJob& job) override;
  void requestStop() override;

  // What the user does while a job runs, once it has reported this many times (a close
  // request, say); once.
  void meanwhile(std::size_t reports, std::function<void()> step);

  // The user asks to stop once a job has reported this many times (0: before it starts).
  void stopAfterReports(std::size_t reports) { stopAfterReports_ = reports; }
  // A hand-over is due at every n-th time the job asks (1: every time).
  void setHandOverEvery(std::size_t n) { handOverEvery_ = n == 0 ? 1 : n; }

  const std::vector<std::string>& titles() const { return titles_; }
  const std::vector<TJobProgress>& reports() const { return reports_; }
  std::size_t handOvers() const { return handOvers_; }
  std::size_t userThreadSteps() const { return userThreadSteps_; }

 private:
  class TControl;

  std::size_t stopAfterReports_ = std::numeric_limits<std::size_t>::max();
  std::size_t handOverEvery_ = 16;
  std::vector<std::string> titles_;
  std::vector<TJobProgress> reports_;
  std::size_t handOvers_ = 0;
  std::size_t userThreadSteps_ = 0;
  bool stopAsked_ = false;
  std::size_t meanwhileAt_ = 0;
  std::function<void()> meanwhile_;
};

}  // namespace tunevine
