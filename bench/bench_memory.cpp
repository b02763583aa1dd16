/*
 * Measures how much heap a loaded list holds and how large the process that loaded it grew. For a
 * figure without the caller's own memory, the program starts itself again with kRowsMemoryOption
 * and reads the child's one-line answer from a pipe. formatRowsMemory's wording and the sscanf
 * pattern in measureRowsInFreshProcess describe the same line, so they have to change together.
 */
#include "bench/bench_memory.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <stdexcept>

#include "bench/bench_clock.h"
#include "bench/bench_measures.h"
#include "core/document/document.h"
#include "core/playlist/list_reader.h"

namespace tunevine::bench {

TRowsMemory loadAndMeasureRows(const std::string& listFile) {
  TDocument rows;
  // Taken once the empty document exists, so that only what loading adds is counted; the second
  // reading comes while rows is still alive.
  const std::size_t before = heapInUse();
  const TLoadResult result = loadListFile(listFile, rows);
  if (result.outcome != TReadOutcome::ok) {
    throw TWrongResult(listFile + ": " + std::string(readOutcomeMessage(result.outcome)));
  }
  TRowsMemory memory;
  memory.heapGrowth = heapInUse() - before;
  memory.rowCount = rows.count();
  memory.peakResident = peakResidentBytes();
  return memory;
}

std::string formatRowsMemory(const TRowsMemory& memory) {
  return "rows " + std::to_string(memory.rowCount) + " heap " + std::to_string(memory.heapGrowth) +
         " peak " + std::to_string(memory.peakResident) + "\n";
}

TRowsMemory measureRowsInFreshProcess(const std::string& listFile) {
  int channel[2];
  if (::pipe(channel) != 0) throw std::runtime_error(std::string("pipe: ") + std::strerror(errno));
  const pid_t child = ::fork();
  if (child < 0) throw std::runtime_error(std::string("fork: ") + std::strerror(errno));
  if (child == 0) {
    ::dup2(channel[1], STDOUT_FILENO);
    ::close(channel[0]);
    ::close(channel[1]);
    const char* argv[] = {"tunevine-bench", kRowsMemoryOption, listFile.c_str(), nullptr};
    ::execv("/proc/self/exe", const_cast<char* const*>(argv));
    // Reached only when execv fails. _exit leaves out the exit handlers and stdio buffers copied
    // from the parent.
    _exit(127);
  }
  ::close(channel[1]);
  std::string answer;
  char buffer[256];
  // Reads until end of file, which comes only because the parent has closed its own write end
  // above.
  for (;;) {
    const ssize_t got = ::read(channel[0], buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) break;
    answer.append(buffer, static_cast<std::size_t>(got));
  }
  ::close(channel[0]);
  int status = 0;
  // Waits only after the pipe is drained, since a child blocked on a full pipe would never exit.
  while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    const std::string how = WIFEXITED(status) ? "exit status " + std::to_string(WEXITSTATUS(status))
                                              : "signal " + std::to_string(WTERMSIG(status));
    throw std::runtime_error("the fresh process that loads the rows failed (" + how + ")");
  }
  TRowsMemory memory;
  unsigned long long rows = 0;
  unsigned long long heap = 0;
  unsigned long long peak = 0;
  if (std::sscanf(answer.c_str(), "rows %llu heap %llu peak %llu", &rows, &heap, &peak) != 3) {
    throw std::runtime_error("unreadable answer from the fresh process: " + answer);
  }
  memory.rowCount = rows;
  memory.heapGrowth = heap;
  memory.peakResident = peak;
  return memory;
}

}  // namespace tunevine::bench
