/*
 * Prints measurements and turns the outcome of a bench into an exit status. quickBenchMain reads
 * the command line and passes the run on to runReportingFailures, which catches what it throws.
 * printRatio stands apart from that path: it writes a report to stdout, and a missed goal shows
 * there as a word without changing the exit status.
 */
#include "bench/bench_report.h"

#include <cstdio>
#include <exception>
#include <string>

namespace tunevine::bench {

void printRatio(const TRatioReport& report) {
  const double ratio = report.timings.ratio();
  // A small ratio gets a third digit, so that it can be read against a goal such as 0.02.
  std::printf("%-44s %8.4f s (best %.4f) vs %s %.4f s (best %.4f)  ratio %.*fx",
              report.what.c_str(), report.timings.subject.median, report.timings.subject.best,
              report.floorName.c_str(), report.timings.floor.median, report.timings.floor.best,
              ratio < 0.1 ? 3 : 2, ratio);
  if (report.goal > 0) {
    std::printf("  goal <= %gx  %s", report.goal, ratio <= report.goal ? "met" : "MISSED");
  }
  // The CPU figures start at zero, and a report that never filled them leaves this part out.
  if (report.cpu.floor.median > 0) {
    std::printf("  (cpu %.4f s vs %.4f s, %.2fx)", report.cpu.subject.median,
                report.cpu.floor.median, report.cpu.ratio());
  }
  std::printf("\n");
  // Flushed so that the line appears at once even when stdout is a pipe or a file.
  std::fflush(stdout);
}

int runReportingFailures(std::string_view name, const std::function<int()>& run) {
  // A string_view need not end in a null byte, which %s relies on, hence the copy.
  const std::string tool(name);
  // TWrongResult is itself a std::exception, so its handler has to come first or it would never be
  // reached.
  try {
    return run();
  } catch (const TWrongResult& wrong) {
    std::fprintf(stderr, "%s: wrong result: %s\n", tool.c_str(), wrong.what());
    return 1;
  } catch (const std::exception& error) {
    std::fprintf(stderr, "%s: %s\n", tool.c_str(), error.what());
    return 1;
  }
}

int quickBenchMain(std::string_view name, std::string_view usage, int argc, char** argv,
                   const std::function<int(bool quick)>& run) {
  const bool quick = argc == 2 && std::string_view(argv[1]) == "--quick";
  if (argc > 2 || (argc == 2 && !quick)) {
    const bool help = argc == 2 && std::string_view(argv[1]) == "--help";
    // Usage that was asked for goes to stdout with status 0; after a wrong word or too many words
    // it goes to stderr with status 2.
    std::fwrite(usage.data(), 1, usage.size(), help ? stdout : stderr);
    return help ? 0 : 2;
  }
  return runReportingFailures(name, [&] { return run(quick); });
}

}  // namespace tunevine::bench
