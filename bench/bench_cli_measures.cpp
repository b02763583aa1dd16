// Whole tunevine-cli processes beside one another: the memory a save takes beside a plain read
// of the same list, and the sort beside the read, both in one locale.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <future>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "bench/bench_measures.h"
#include "bench/bench_process.h"
#include "core/order/text_collation.h"

namespace tunevine::bench {

namespace {

// Counts in millions of bytes, not in units of 1024 * 1024: 2,500,000 bytes give "2.5 MB".
std::string megabytes(std::size_t bytes) {
  char text[32];
  std::snprintf(text, sizeof text, "%.1f MB", static_cast<double>(bytes) / 1e6);
  return text;
}

// Reads the FIFO to its end on a thread of its own while a process writes into it.
class TFifoDrain {
 public:
  // The launch policy forces a real thread. A deferred task would start only in text(), and the
  // process writing into the FIFO would wait for a reader that never came. The name is captured by
  // copy, so the caller's string may go first.
  explicit TFifoDrain(const std::string& fifo)
      : text_(std::async(std::launch::async, [fifo] {
          // Blocks until some process opens the FIFO for writing.
          const int fd = ::open(fifo.c_str(), O_RDONLY | O_CLOEXEC);
          if (fd < 0) throw std::runtime_error("cannot open the FIFO " + fifo);
          std::string text;
          std::vector<char> buffer(1 << 16);
          for (;;) {
            const ssize_t got = ::read(fd, buffer.data(), buffer.size());
            if (got < 0 && errno == EINTR) continue;
            // A read of 0 means that the last writer has closed its end.
            if (got <= 0) break;
            text.append(buffer.data(), static_cast<std::size_t>(got));
          }
          ::close(fd);
          return text;
        })) {}
  // Waits for the writer to finish and rethrows what the thread threw. A future gives its value
  // once, so call this once per drain.
  std::string text() { return text_.get(); }

 private:
  std::future<std::string> text_;
};

// Sets LC_ALL for the processes started while it lives, and puts the old value back.
class TProcessLocale {
 public:
  // An empty name leaves the environment alone, and set_ stays false so that the destructor does
  // too.
  explicit TProcessLocale(const std::string& locale) {
    if (locale.empty()) return;
    // Copied before setenv, which may invalidate the pointer that getenv gave.
    if (const char* old = std::getenv("LC_ALL")) old_ = old;
    ::setenv("LC_ALL", locale.c_str(), 1);
    set_ = true;
  }
  ~TProcessLocale() {
    if (!set_) return;
    if (old_) {
      ::setenv("LC_ALL", old_->c_str(), 1);
    } else {
      ::unsetenv("LC_ALL");
    }
  }
  TProcessLocale(const TProcessLocale&) = delete;
  TProcessLocale& operator=(const TProcessLocale&) = delete;

 private:
  bool set_ = false;
  // Empty when LC_ALL was not set at all; the destructor then removes the variable instead of
  // leaving it set to an empty text.
  std::optional<std::string> old_;
};

// Makes this thread compare texts in the locale while it lives (the process's own stays).
class TThreadLocale {
 public:
  // An empty name, or a locale that newlocale cannot make, leaves locale_ null: the thread then
  // keeps its locale and the destructor does nothing.
  explicit TThreadLocale(const std::string& locale)
      : locale_(locale.empty() ? locale_t{}
                               : ::newlocale(LC_ALL_MASK, locale.c_str(), locale_t{})) {
    if (locale_) old_ = ::uselocale(locale_);
  }
  // The thread goes back to its old locale first, since a locale still in use must not be freed.
  ~TThreadLocale() {
    if (!locale_) return;
    ::uselocale(old_);
    ::freelocale(locale_);
  }
  TThreadLocale(const TThreadLocale&) = delete;
  TThreadLocale& operator=(const TThreadLocale&) = delete;

 private:
  locale_t locale_;
  locale_t old_{};
};

// The Location fields of the row lines printed, in order (the generated paths hold no byte
// that the line format escapes).
std::vector<std::string> printedLocations(const std::string& printed) {
  std::vector<std::string> locations;
  std::string_view rest = printed;
  while (!rest.empty()) {
    const std::size_t end = rest.find('\n');
    // For a last line without a newline, end is npos and substr takes all that is left.
    const std::string_view line = rest.substr(0, end);
    // The field after the last tab: "1\tSong\t/m/a.mp3" gives "/m/a.mp3". Without a tab, npos + 1
    // wraps to 0 and the whole line is taken.
    locations.emplace_back(line.substr(line.rfind('\t') + 1));
    if (end == std::string_view::npos) break;
    rest.remove_prefix(end + 1);
  }
  return locations;
}

// The row lines go to a file: with them in /dev/null, -o /dev/null would name the output
// itself, which takes the list after the rows, and not be the device a save streams into.
std::size_t peakMemoryOf(const std::vector<std::string>& words, const TScratchFolder& scratch) {
  // Starts this same program again with the option that leads main to printPeakMemoryOf, which
  // runs the words and prints one number. That number lands in the answer file and is parsed
  // below.
  std::vector<std::string> measured = {"/proc/self/exe", kPeakMemoryOption,
                                       scratch.file("rows-printed.txt")};
  measured.insert(measured.end(), words.begin(), words.end());
  const std::string answer = scratch.file("peak-memory.txt");
  runProcess(measured, answer);
  const std::string peak = readWholeFile(answer);
  ::unlink(answer.c_str());
  char* end = nullptr;
  const unsigned long long bytes = std::strtoull(peak.c_str(), &end, 10);
  // strtoull gives 0 when it finds no digits, and the digits must be followed directly by the
  // newline that printPeakMemoryOf writes.
  if (bytes == 0 || *end != '\n') throw std::runtime_error("unreadable peak memory: " + peak);
  return static_cast<std::size_t>(bytes);
}

}  // namespace

// The first element names the file for the command's output, the rest is the command itself; with
// no command the exit code is 2.
int printPeakMemoryOf(const std::vector<std::string>& outputAndWords) {
  if (outputAndWords.size() < 2) return 2;
  const std::vector<std::string> words(outputAndWords.begin() + 1, outputAndWords.end());
  std::printf("%zu\n", runProcess(words, outputAndWords.front()).peakResident);
  return 0;
}

void printMemoryRatio(const TMemoryReport& report) {
  // A floor of 0 gives the ratio 0 instead of a division by zero. 11 MB beside 10 MB prints 1.10x.
  const double ratio = report.floor > 0
                           ? static_cast<double>(report.subject) / static_cast<double>(report.floor)
                           : 0;
  std::printf("%-44s peak %s vs %s %s  ratio %.2fx", report.what.c_str(),
              megabytes(report.subject).c_str(), report.floorName.c_str(),
              megabytes(report.floor).c_str(), ratio);
  // A report with a goal of 0 prints its ratio without a verdict.
  if (report.goal > 0) {
    std::printf("  goal <= %.1fx  %s", report.goal, ratio <= report.goal ? "met" : "MISSED");
  }
  std::printf("\n");
  std::fflush(stdout);
}

std::vector<TMemoryReport> benchCliSaveMemory(const TGeneratedList& list,
                                              const std::string& listFile,
                                              const TScratchFolder& scratch) {
  const std::string text = list.text();
  // Measured once and used as the floor of all three saves below.
  const std::size_t read = peakMemoryOf({TUNEVINE_CLI_PATH, "read", listFile}, scratch);
  const auto report = [&](const std::string& into, std::size_t peak) {
    return TMemoryReport{"save " + withThousands(list.entryCount()) + " -o " + into, "read", peak,
                         read, 1.2};
  };
  std::vector<TMemoryReport> reports;

  const std::string saved = scratch.file("saved-by-cli.m3u");
  // The target already holds the list, so this save goes over an existing file.
  writeWholeFile(saved, text);
  reports.push_back(report(
      "LIST (over it)", peakMemoryOf({TUNEVINE_CLI_PATH, "read", listFile, "-o", saved}, scratch)));
  if (readWholeFile(saved) != text) throw TWrongResult("the saved list differs from the read one");
  ::unlink(saved.c_str());

  reports.push_back(
      report("/dev/null",
             peakMemoryOf({TUNEVINE_CLI_PATH, "read", listFile, "-o", "/dev/null"}, scratch)));

  const std::string fifo = scratch.file("save.fifo");
  if (::mkfifo(fifo.c_str(), 0600) != 0) throw std::runtime_error("cannot make a FIFO " + fifo);
  // Must come before the process starts: opening a FIFO for writing blocks until somebody reads
  // it.
  TFifoDrain drain(fifo);
  reports.push_back(
      report("FIFO", peakMemoryOf({TUNEVINE_CLI_PATH, "read", listFile, "-o", fifo}, scratch)));
  // text() returns only after the writer has closed, so the whole output is compared.
  if (drain.text() != text) throw TWrongResult("the FIFO was given another text than the list's");
  ::unlink(fifo.c_str());
  return reports;
}

TRatioReport benchCliSort(const TGeneratedList& list, const std::string& listFile,
                          const TScratchFolder& scratch, const std::string& locale, int repeats,
                          double goal) {
  // Lives to the end of the function, so the checked run and the timed runs all get the locale.
  const TProcessLocale processLocale(locale);
  const std::vector<std::string> sort = {TUNEVINE_CLI_PATH, "sort", listFile, "--by", "location"};
  const std::vector<std::string> read = {TUNEVINE_CLI_PATH, "read", listFile};
  const std::string printed = scratch.file("cli-sort.txt");
  runProcess(sort, printed);
  {
    // One sort is checked before any is timed. The inner block drops the locations and restores
    // the thread's locale before the timing starts.
    const std::vector<std::string> locations = printedLocations(readWholeFile(printed));
    if (locations.size() != list.entryCount()) {
      throw TWrongResult("the sort printed " + std::to_string(locations.size()) + " rows");
    }
    // The check must compare by the same collation as the sorting process, or a right order could
    // look wrong.
    const TThreadLocale compareIn(locale);
    for (std::size_t i = 1; i < locations.size(); ++i) {
      // Equal neighbours pass, so rows that differ only in case may come in either order.
      if (compareIgnoringCase(locations[i - 1], locations[i]) > 0) {
        throw TWrongResult("the sort printed " + locations[i - 1] + " before " + locations[i]);
      }
    }
  }
  ::unlink(printed.c_str());

  TRatioReport report = timeProcessesBeside(sort, read, repeats);
  report.what = "tunevine-cli sort " + withThousands(list.entryCount()) + " --by location";
  report.floorName = "tunevine-cli read";
  report.goal = goal;
  return report;
}

}  // namespace tunevine::bench
