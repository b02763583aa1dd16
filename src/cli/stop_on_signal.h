#pragma once

#include <csignal>

#include "core/fileops/transfer_report.h"

namespace tunevine::cli {

// While it lives, Ctrl+C (SIGINT) and SIGTERM ask the running batch to stop instead of
// ending the process, so that the engine removes its partial file before the tool exits.
// The handlers from before come back at its end.
class TStopOnSignal : public ITransferProgress {
 public:
  TStopOnSignal();
  ~TStopOnSignal() override;
  TStopOnSignal(const TStopOnSignal&) = delete;
  TStopOnSignal& operator=(const TStopOnSignal&) = delete;

  void progress(const TTransferProgress&) override {}
  bool stopRequested() override;

 private:
  struct sigaction oldInterrupt_ {};
  struct sigaction oldTerminate_ {};
};

}  // namespace tunevine::cli
