#pragma once

#include <cstddef>
#include <string>

namespace tunevine::bench {

struct TRowsMemory {
  std::size_t rowCount = 0;
  std::size_t heapGrowth = 0;    // heap bytes held by the loaded rows
  std::size_t peakResident = 0;  // of the process that loaded them
};

// Loads the list into a TDocument in this process and measures what the rows hold.
TRowsMemory loadAndMeasureRows(const std::string& listFile);

// The same in a fresh process running this program with kRowsMemoryOption, so that the
// peak resident set holds the rows and nothing of the benchmark's own fixtures.
TRowsMemory measureRowsInFreshProcess(const std::string& listFile);

inline constexpr const char* kRowsMemoryOption = "--rows-memory";

// What the fresh process prints: one line the parent reads back.
std::string formatRowsMemory(const TRowsMemory& memory);

}  // namespace tunevine::bench
