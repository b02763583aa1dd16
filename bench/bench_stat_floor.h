#pragma once

#include <cstddef>
#include <string>

namespace tunevine::bench {

// The floor of reading a list: what a plain C program must do at the least to tell which
// entries of an extended M3U file exist. One thread reads the file, cuts it into lines
// (CR LF or LF), and stat()s every path line (every second line after the header), with
// nothing else: no rows, no texts kept, no output. Returns how many name ordinary files.
std::size_t statFloor(const std::string& listFile);

// The same floor as a process of its own, to time beside tunevine-cli: this program run
// with this option and a list file prints the count and exits.
inline constexpr const char* kStatFloorOption = "--stat-floor";

}  // namespace tunevine::bench
