#include "bench/bench_stat_floor.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <vector>

namespace tunevine::bench {

std::size_t statFloor(const std::string& listFile) {
  const int fd = ::open(listFile.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) throw std::runtime_error("Cannot open file \"" + listFile + "\"");
  constexpr std::size_t kChunk = 1 << 20;
  std::vector<char> buffer(2 * kChunk);  // a chunk plus the unfinished line before it
  std::size_t kept = 0;                  // bytes of the unfinished line at the buffer's start
  std::size_t lineNumber = 0;
  std::size_t existing = 0;
  const auto takeLine = [&](char* line, std::size_t length) {
    if (length > 0 && line[length - 1] == '\r') --length;
    if (++lineNumber < 3 || lineNumber % 2 == 0) return;  // the header and the info lines
    line[length] = '\0';                                  // over the CR or LF
    struct stat info;
    existing += ::stat(line, &info) == 0 && S_ISREG(info.st_mode);
  };
  for (;;) {
    if (buffer.size() - kept < kChunk) buffer.resize(kept + kChunk);
    const ssize_t got = ::read(fd, buffer.data() + kept, kChunk);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) {
      ::close(fd);
      throw std::runtime_error("Cannot read file \"" + listFile + "\"");
    }
    const std::size_t end = kept + static_cast<std::size_t>(got);
    if (got == 0) {
      if (kept > 0) takeLine(buffer.data(), kept);  // the last line, without an LF
      break;
    }
    char* start = buffer.data();
    char* const stop = buffer.data() + end;
    while (char* lf = static_cast<char*>(
               std::memchr(start, '\n', static_cast<std::size_t>(stop - start)))) {
      takeLine(start, static_cast<std::size_t>(lf - start));
      start = lf + 1;
    }
    kept = static_cast<std::size_t>(stop - start);
    std::memmove(buffer.data(), start, kept);
  }
  ::close(fd);
  return existing;
}

}  // namespace tunevine::bench
