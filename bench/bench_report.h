#pragma once

#include <string>

#include "bench/bench_clock.h"

namespace tunevine::bench {

// One measurement of the core beside its floor, and the ratio aimed for (0: none).
struct TRatioReport {
  std::string what;
  std::string floorName;
  TPairTimings timings;
  double goal = 0;
};

// One line: the subject's and the floor's median and best seconds, their ratio and the goal.
void printRatio(const TRatioReport& report);

}  // namespace tunevine::bench
