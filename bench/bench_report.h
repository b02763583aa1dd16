#pragma once

#include "bench/bench_measures.h"

namespace tunevine::bench {

// One line: the subject's and the floor's medians and bests, the ratio, and whether the
// goal was met (when there is one).
void printRatio(const TRatioReport& report);

}  // namespace tunevine::bench
