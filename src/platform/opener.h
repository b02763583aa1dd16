#pragma once

#include <functional>
#include <string>
#include <utility>

namespace tunevine {

// Hands a path to the desktop, which opens it with the program associated with it. The
// call returns at once, without waiting for the program. When the desktop cannot open the
// path (no program to hand it to, or the one it started gave up), the failure report is told
// why, on the user-interface thread: at once, or when that program has ended.
class IOpener {
 public:
  using TFailureReport = std::function<void(const std::string& path, const std::string& reason)>;

  virtual ~IOpener() = default;
  virtual void executefile(const std::string& path) = 0;

  void setFailureReport(TFailureReport report) { failureReport_ = std::move(report); }

 protected:
  void reportFailure(const std::string& path, const std::string& reason) const {
    if (failureReport_) failureReport_(path, reason);
  }

 private:
  TFailureReport failureReport_;
};

}  // namespace tunevine
