#include "bench/bench_report.h"

#include <cstdio>

namespace tunevine::bench {

void printRatio(const TRatioReport& report) {
  const double ratio = report.timings.ratio();
  std::printf("%-44s %8.4f s (best %.4f) vs %s %.4f s (best %.4f)  ratio %.2fx",
              report.what.c_str(), report.timings.subject.median, report.timings.subject.best,
              report.floorName.c_str(), report.timings.floor.median, report.timings.floor.best,
              ratio);
  if (report.goal > 0) {
    std::printf("  goal <= %.1fx  %s", report.goal, ratio <= report.goal ? "met" : "MISSED");
  }
  if (report.cpu.floor.median > 0) {
    std::printf("  (cpu %.4f s vs %.4f s, %.2fx)", report.cpu.subject.median,
                report.cpu.floor.median, report.cpu.ratio());
  }
  std::printf("\n");
  std::fflush(stdout);
}

}  // namespace tunevine::bench
