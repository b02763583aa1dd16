/*
 * Times runs against a floor, and asks the C library and the kernel about memory and load.
 * timeBeside gathers the seconds that both runs report and passes each set to summarize, which
 * needs at least one value.
 */
#include "bench/bench_clock.h"

#include <malloc.h>
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <fstream>

namespace tunevine::bench {

TTimings summarize(std::vector<double> seconds) {
  std::sort(seconds.begin(), seconds.end());
  TTimings timings;
  timings.best = seconds.front();
  const std::size_t middle = seconds.size() / 2;
  // Seconds 1, 2, 3 and 10 give (2 + 3) / 2 = 2.5, so one slow round hardly moves the median.
  timings.median =
      seconds.size() % 2 ? seconds[middle] : (seconds[middle - 1] + seconds[middle]) / 2;
  return timings;
}

TPairTimings timeBeside(int repeats, const TTimedRun& subject, const TTimedRun& floor) {
  floor();
  subject();
  std::vector<double> subjectSeconds;
  std::vector<double> floorSeconds;
  // At least one round runs even for 0 repeats, so summarize is never handed an empty vector.
  for (int round = 0; round < std::max(1, repeats); ++round) {
    floorSeconds.push_back(floor());
    subjectSeconds.push_back(subject());
  }
  return {summarize(subjectSeconds), summarize(floorSeconds)};
}

double stopwatch(const std::function<void()>& work) {
  const auto start = std::chrono::steady_clock::now();
  work();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

std::size_t heapInUse() {
  const struct mallinfo2 info = ::mallinfo2();
  return info.uordblks + info.hblkhd;
}

std::size_t peakResidentBytes() {
  struct rusage usage;
  if (::getrusage(RUSAGE_SELF, &usage) != 0) return 0;
  // Linux gives ru_maxrss in units of 1024 bytes.
  return static_cast<std::size_t>(usage.ru_maxrss) * 1024;
}

std::string loadAverage() {
  std::ifstream in("/proc/loadavg");
  std::string oneMinute;
  in >> oneMinute;
  return oneMinute;
}

}  // namespace tunevine::bench
