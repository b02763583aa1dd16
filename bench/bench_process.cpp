/*
 * Runs one program to its end and reports its wall time, CPU time and peak memory. The child is
 * spawned with its standard output sent to a file, and wait4 then hands over its exit status
 * together with its resource usage. Any end other than exit status 0 becomes an exception, so a
 * caller gets figures only for a run that succeeded.
 */
#include "bench/bench_process.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <stdexcept>

extern char** environ;

namespace tunevine::bench {

namespace {

double secondsOf(const timeval& time) {
  // 2 s and 500000 microseconds give 2.5.
  return static_cast<double>(time.tv_sec) + static_cast<double>(time.tv_usec) / 1e6;
}

}  // namespace

TProcessTimes runProcess(const std::vector<std::string>& words, const std::string& outputFile) {
  std::vector<char*> argv;
  // argv borrows the strings of words instead of copying them. words needs at least one element,
  // as argv[0] names the program.
  for (const std::string& word : words) argv.push_back(const_cast<char*>(word.c_str()));
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  ::posix_spawn_file_actions_init(&actions);
  ::posix_spawn_file_actions_addopen(&actions, 1, outputFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0644);

  const auto start = std::chrono::steady_clock::now();
  pid_t child = 0;
  // posix_spawn does not copy this process's memory, so a large benchmark starts its
  // child as fast as a small program would; a floor such as cp is found on the PATH.
  const int error = ::posix_spawnp(&child, argv[0], &actions, nullptr, argv.data(), environ);
  ::posix_spawn_file_actions_destroy(&actions);
  // posix_spawnp returns the error number itself, so errno is not consulted.
  if (error != 0) {
    throw std::runtime_error("cannot start " + words[0] + ": " + std::strerror(error));
  }
  int status = 0;
  struct rusage usage;
  // A signal can interrupt the wait while the child still runs, so EINTR waits again.
  while (::wait4(child, &status, 0, &usage) < 0) {
    if (errno != EINTR) throw std::runtime_error("cannot wait for " + words[0]);
  }
  TProcessTimes times;
  times.wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  times.cpu = secondsOf(usage.ru_utime) + secondsOf(usage.ru_stime);
  times.peakResident = static_cast<std::size_t>(usage.ru_maxrss) * 1024;  // Linux counts KiB
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    const std::string how = WIFEXITED(status) ? "exit status " + std::to_string(WEXITSTATUS(status))
                                              : "signal " + std::to_string(WTERMSIG(status));
    const std::string command = words.size() > 1 ? words[0] + " " + words[1] : words[0];
    throw std::runtime_error(command + " failed (" + how + ")");
  }
  return times;
}

}  // namespace tunevine::bench
