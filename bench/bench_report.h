#pragma once

#include <functional>
#include <string_view>

#include "bench/bench_measures.h"

namespace tunevine::bench {

// One line: the subject's and the floor's medians and bests, the ratio, and whether the
// goal was met (when there is one).
void printRatio(const TRatioReport& report);

// Runs a bench and turns what it throws into one line on stderr under the tool's name (a
// wrong result of the measured code said as such) and exit status 1, so that a smoke test
// fails with the reason.
int runReportingFailures(std::string_view name, const std::function<int()>& run);

// The main of a bench whose one option is --quick: --help prints the usage; any other word
// prints it on stderr with exit status 2.
int quickBenchMain(std::string_view name, std::string_view usage, int argc, char** argv,
                   const std::function<int(bool quick)>& run);

}  // namespace tunevine::bench
