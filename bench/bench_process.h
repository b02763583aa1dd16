#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace tunevine::bench {

// What one whole process took: wall seconds from its start to its end, the CPU seconds it
// used on all its threads (user and system), and its peak resident memory.
struct TProcessTimes {
  double wall = 0;
  double cpu = 0;
  std::size_t peakResident = 0;  // bytes
};

// Runs the program with the words (words[0] is the program's path or a name on the PATH), its
// standard output going to outputFile (/dev/null unless told), and waits for it. Throws when it
// cannot be started or does not exit with status 0.
TProcessTimes runProcess(const std::vector<std::string>& words,
                         const std::string& outputFile = "/dev/null");

}  // namespace tunevine::bench
