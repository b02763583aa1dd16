#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

namespace tunevine::bench {

// Seconds of the timed part of one run. A run does its own set-up and clean-up and times
// only the work itself, so that freeing memory or deleting files is never counted.
using TTimedRun = std::function<double()>;

struct TTimings {
  double best = 0;
  double median = 0;
};

struct TPairTimings {
  TTimings subject;
  TTimings floor;
  double ratio() const { return floor.median > 0 ? subject.median / floor.median : 0; }
};

// The best and the median of several runs' seconds.
TTimings summarize(std::vector<double> seconds);

// Runs both once to warm the caches, then `repeats` rounds of floor and subject in turn,
// so that a load from other processes falls on both alike.
TPairTimings timeBeside(int repeats, const TTimedRun& subject, const TTimedRun& floor);

// Seconds spent in work().
double stopwatch(const std::function<void()>& work);

// Bytes the heap hands out right now (small blocks and mmapped ones).
std::size_t heapInUse();

// The process's peak resident set, in bytes.
std::size_t peakResidentBytes();

// The system's load over the last minute, as /proc/loadavg tells it; empty if unknown.
std::string loadAverage();

}  // namespace tunevine::bench
