/*
 * Turns SIGINT and SIGTERM into one process-wide flag that a running transfer polls through
 * stopRequested().
 */
#include "cli/stop_on_signal.h"

namespace tunevine::cli {

namespace {

volatile std::sig_atomic_t stopSignalled = 0;

extern "C" void noteStopSignal(int) {
  stopSignalled = 1;
}

}  // namespace

TStopOnSignal::TStopOnSignal() {
  // Cleared before the handlers go in, so a signal from an earlier batch cannot stop this one.
  stopSignalled = 0;
  struct sigaction action {};
  action.sa_handler = noteStopSignal;
  sigemptyset(&action.sa_mask);
  ::sigaction(SIGINT, &action, &oldInterrupt_);
  ::sigaction(SIGTERM, &action, &oldTerminate_);
}

TStopOnSignal::~TStopOnSignal() {
  ::sigaction(SIGINT, &oldInterrupt_, nullptr);
  ::sigaction(SIGTERM, &oldTerminate_, nullptr);
}

bool TStopOnSignal::stopRequested() {
  return stopSignalled != 0;
}

}  // namespace tunevine::cli
