#include "platform/job_runner.h"

#include <stdexcept>

namespace tunevine {

IJobRunner::TBusyScope::TBusyScope(IJobRunner& runner, const std::string& title) : runner_(runner) {
  // One job at a time: the folder walk moves the process's one current folder.
  if (runner_.busy_) throw std::logic_error("A long job is running already");
  runner_.runningTitle_ = title;
  runner_.setBusy(true);
}

IJobRunner::TBusyScope::~TBusyScope() {
  runner_.runningTitle_.clear();
  runner_.setBusy(false);
}

void IJobRunner::setBusy(bool busy) {
  busy_ = busy;
  if (busyWatcher_) busyWatcher_(busy);
}

}  // namespace tunevine
