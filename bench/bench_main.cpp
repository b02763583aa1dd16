// tunevine-bench: times the list reader (in this process and through tunevine-cli), the
// refresh with its file test, the list writer and the tag reader on generated fixtures,
// each beside a floor of plain system calls measured in the same run, and the memory the
// rows of a long list take. Wrong results fail the run; slow ones only show.
#include <sched.h>

#include <algorithm>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "bench/bench_fixtures.h"
#include "bench/bench_measures.h"
#include "bench/bench_memory.h"
#include "bench/bench_report.h"
#include "bench/bench_stat_floor.h"

namespace {

using namespace tunevine::bench;

struct TOptions {
  std::uint64_t seed = 1;
  bool quick = false;
  bool keep = false;
  int repeats = 0;  // 0: the size's own default
};

// How much one run generates and how often it measures. listEntries must end with its longest
// list: the memory and refresh measurements take the last one, and repeatsLongest applies to it
// alone.
struct TSizes {
  std::size_t tagFiles;
  std::size_t tagFolders;
  std::vector<std::size_t> listEntries;
  int repeats;
  int repeatsLongest;
};

// A list of n entries reads a library of n / 2 files in album folders of this many files:
// about half of the entries name a file of it (each file about once), and most of the
// others a file gone from a folder that is still there, as in a real music tree.
constexpr std::size_t kFilesPerAlbum = 12;

constexpr std::string_view kUsage =
    "usage: tunevine-bench [--quick] [--seed N] [--repeat N] [--keep]\n"
    "  --quick     small fixtures, a few seconds (a smoke test of the tool and the core)\n"
    "  --seed N    seed of the generated tree and lists (default 1)\n"
    "  --repeat N  timed rounds per measurement after one warm-up round\n"
    "  --keep      leave the generated files on disk and print where they are\n";

// Accepts the text only if it is not empty and strtoull used all of it, so "12" passes and "12x"
// does not. value is written in either case, so it means something only when this returns true.
bool parseNumber(const char* text, unsigned long long& value) {
  char* end = nullptr;
  value = std::strtoull(text, &end, 10);
  return *text && *end == '\0';
}

// Returns false at the first word it does not know, and also for a known option whose number is
// absent, malformed or out of range, since those fall through to the last branch. An option given
// twice keeps its later value.
bool parseOptions(int argc, char** argv, TOptions& options) {
  for (int i = 1; i < argc; ++i) {
    const std::string_view word = argv[i];
    unsigned long long value = 0;
    if (word == "--quick") {
      options.quick = true;
    } else if (word == "--keep") {
      options.keep = true;
    } else if (word == "--seed" && i + 1 < argc && parseNumber(argv[i + 1], value)) {
      options.seed = value;
      ++i;
    } else if (word == "--repeat" && i + 1 < argc && parseNumber(argv[i + 1], value) && value > 0 &&
               value < 1000) {
      // The range test above, 1 to 999, makes this cast lossless and keeps 0 free to mean that no
      // count was given.
      options.repeats = static_cast<int>(value);
      ++i;
    } else {
      return false;
    }
  }
  return true;
}

// Counts a megabyte as 1,000,000 bytes: 2,500,000 bytes print as "2.5 MB".
std::string megabytes(std::size_t bytes) {
  char text[32];
  std::snprintf(text, sizeof text, "%.1f MB", static_cast<double>(bytes) / 1e6);
  return text;
}

constexpr const char* kSortLocale = "en_US.UTF-8";

std::string localeIfInstalled(const char* name) {
  const locale_t locale = ::newlocale(LC_ALL_MASK, name, locale_t{});
  if (!locale) return {};
  ::freelocale(locale);
  return name;
}

// Counts the cores this process may run on, so a run under taskset -c 0 gives 1 even on a larger
// machine. The count of all cores is only the fallback for when the affinity mask cannot be read.
std::size_t usableCores() {
  cpu_set_t set;
  return ::sched_getaffinity(0, sizeof set, &set) == 0 ? CPU_COUNT(&set)
                                                       : std::thread::hardware_concurrency();
}

constexpr const char* kLegend =
    "Each line: the subject's median seconds (and best) beside its floor's, run in turns in\n"
    "this run after one warm-up round of each; the ratio is median over median.\n"
    "  stat floor: one thread reads the list file, cuts it into lines and stat()s every path\n"
    "    line, nothing more (no rows, no output): the least work that tells which entries\n"
    "    exist. 'floor process': the same as a process of its own, beside tunevine-cli\n"
    "    (cpu: the processes' CPU seconds over all their threads).\n"
    "  list write, list save: beside one fwrite of the same bytes with fflush and fsync, into\n"
    "    a new file or over the list (fopen truncating it, or a new file renamed over it).\n"
    "  save -o: the peak memory of tunevine-cli read LIST -o OUT beside that of read LIST.\n"
    "  cli sort: tunevine-cli sort LIST --by location beside tunevine-cli read LIST.\n"
    "  tags: beside open, pread of the last 128 bytes and close of each file.\n"
    "Pin the whole run to one core with taskset -c 0 to see the one-core ratios; the list\n"
    "read goals are 1.0x on one core and 0.8x on two or more.\n";

int runBenchmark(const TOptions& options) {
  TSizes sizes = options.quick ? TSizes{1000, 100, {2000, 20000}, 2, 2}
                               : TSizes{20000, 2000, {100000, 1000000}, 5, 3};
  if (options.repeats > 0) sizes.repeats = sizes.repeatsLongest = options.repeats;
  const std::size_t cores = usableCores();
  const double readGoal = cores == 1 ? 1.0 : 0.8;

  std::printf("tunevine-bench: seed %llu, %s sizes, %zu usable of %u cores, load %s\n%s",
              static_cast<unsigned long long>(options.seed), options.quick ? "quick" : "full",
              cores, std::thread::hardware_concurrency(), loadAverage().c_str(), kLegend);
  TScratchFolder scratch;
  if (options.keep) {
    scratch.keep();
    std::printf("fixtures kept in %s\n", scratch.path().c_str());
  }
  const TAudioTree tagTree(scratch.file("tagged"), sizes.tagFiles, sizes.tagFolders, options.seed);
  tagTree.create();
  std::printf("fixture: %zu tagged audio files in %zu folders\n", tagTree.fileCount(),
              tagTree.folderCount());
  std::vector<std::unique_ptr<TAudioTree>> libraries;
  std::vector<TGeneratedList> lists;
  std::vector<std::string> listFiles;
  std::vector<std::size_t> listSizes;
  for (std::size_t entries : sizes.listEntries) {
    const std::size_t files = entries / 2;
    libraries.push_back(
        std::make_unique<TAudioTree>(scratch.file("library-" + std::to_string(entries)), files,
                                     files / kFilesPerAlbum, options.seed));
    libraries.back()->create(TAudioTree::TContent::empty);
    lists.emplace_back(*libraries.back(), entries, options.seed + entries);
    listFiles.push_back(scratch.file("list-" + std::to_string(entries) + ".m3u"));
    listSizes.push_back(lists.back().writeTo(listFiles.back()));
    std::printf("fixture: list of %zu entries (%s) over %zu files in %zu folders, e.g. %s\n",
                entries, megabytes(listSizes.back()).c_str(), libraries.back()->fileCount(),
                libraries.back()->folderCount(), lists.back().entry(0).location.c_str());
  }
  std::fflush(stdout);

  // First, while nothing else is loaded: the rows of the longest list in a fresh process.
  const TRowsMemory memory = measureRowsInFreshProcess(listFiles.back());
  if (memory.rowCount != lists.back().entryCount()) {
    throw TWrongResult("the fresh process read " + std::to_string(memory.rowCount) + " rows");
  }
  const double memoryRatio =
      static_cast<double>(memory.heapGrowth) / static_cast<double>(listSizes.back());
  std::printf("%-44s %s of rows vs list file %s  ratio %.2fx  goal <= 1.5x  %s\n",
              ("rows memory " + std::to_string(memory.rowCount)).c_str(),
              megabytes(memory.heapGrowth).c_str(), megabytes(listSizes.back()).c_str(),
              memoryRatio, memoryRatio <= 1.5 ? "met" : "MISSED");
  std::fflush(stdout);

  const auto repeatsFor = [&](std::size_t i) {
    return i + 1 == lists.size() ? sizes.repeatsLongest : sizes.repeats;
  };
  for (std::size_t i = 0; i < lists.size(); ++i) {
    printRatio(benchListRead(lists[i], listFiles[i], repeatsFor(i), readGoal));
  }
  for (std::size_t i = 0; i < lists.size(); ++i) {
    printRatio(benchCliRead(lists[i], listFiles[i], scratch, repeatsFor(i), readGoal));
  }
  printRatio(
      benchCliRefresh(lists.back(), listFiles.back(), scratch, repeatsFor(lists.size() - 1), 1.3));
  printRatio(benchRefreshRows(lists.back(), listFiles.back(), repeatsFor(lists.size() - 1), 1.3));
  printRatio(benchTagRead(tagTree, sizes.repeats));
  printRatio(benchTagFloorWithFstat(tagTree, sizes.repeats));
  // A write lasts a few hundredths of a second, and one flush held up by another program's
  // writes decides a median of five: writes take more rounds.
  const int writeRounds = std::max(sizes.repeats, options.quick ? 2 : 15);
  for (const TSaveRoad road : {TSaveRoad::newFile, TSaveRoad::overTheList}) {
    for (std::size_t i = 0; i < lists.size(); ++i) {
      printRatio(benchListWrite(lists[i], listFiles[i], scratch, writeRounds, road));
    }
  }
  for (std::size_t i = 0; i < lists.size(); ++i) {
    printRatio(benchListWrite(lists[i], listFiles[i], scratch, writeRounds, TSaveRoad::overTheList,
                              TFloorOverTheList::renames));
  }
  for (const TMemoryReport& save : benchCliSaveMemory(lists.back(), listFiles.back(), scratch)) {
    printMemoryRatio(save);
  }
  // The sort's goal is set in a locale whose collation is not the code point order.
  const std::string sortLocale = localeIfInstalled(kSortLocale);
  std::printf(
      "the sort below runs in %s\n",
      sortLocale.empty() ? "the user's locale (en_US.UTF-8 is not installed)" : sortLocale.c_str());
  printRatio(benchCliSort(lists.back(), listFiles.back(), scratch, sortLocale,
                          repeatsFor(lists.size() - 1), 1.2));

  // What the read needs beside the rows it keeps: the program itself, the read's buffers,
  // the file test's tables.
  const std::size_t beyondRows =
      memory.peakResident > memory.heapGrowth ? memory.peakResident - memory.heapGrowth : 0;
  std::printf(
      "peak resident: %s in a process that loaded %zu rows (%s beyond the rows' heap); %s in "
      "this benchmark\n",
      megabytes(memory.peakResident).c_str(), memory.rowCount, megabytes(beyondRows).c_str(),
      megabytes(peakResidentBytes()).c_str());
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  return runReportingFailures("tunevine-bench", [&] {
    if (argc == 3 && std::string_view(argv[1]) == kStatFloorOption) {
      std::printf("%zu\n", statFloor(argv[2]));
      return 0;
    }
    if (argc >= 4 && std::string_view(argv[1]) == kPeakMemoryOption) {
      return printPeakMemoryOf({argv + 2, argv + argc});
    }
    if (argc == 3 && std::string_view(argv[1]) == kRowsMemoryOption) {
      const std::string answer = formatRowsMemory(loadAndMeasureRows(argv[2]));
      std::fputs(answer.c_str(), stdout);
      return 0;
    }
    if (argc == 2 && (std::string_view(argv[1]) == "--help" || std::string_view(argv[1]) == "-h")) {
      std::fputs(kUsage.data(), stdout);
      return 0;
    }
    TOptions options;
    if (!parseOptions(argc, argv, options)) {
      std::fputs(kUsage.data(), stderr);
      return 2;
    }
    return runBenchmark(options);
  });
}
