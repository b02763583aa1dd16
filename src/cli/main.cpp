#include <malloc.h>
#include <unistd.h>

#include <clocale>
#include <iostream>
#include <string>
#include <vector>

#include "cli/standard_streams.h"

int main(int argc, char** argv) {
  // Text comparisons follow the user's locale, as the window's do.
  std::setlocale(LC_ALL, "");
  std::ios::sync_with_stdio(false);
  // A command over a long list makes and drops arrays of many megabytes one after another
  // (a sort's keys, then the tracks in their new order). Taken from the heap and given back
  // to it, each reuses the memory of the ones before; mapped afresh, each page of each was
  // a fault of its own, a tenth of a second for a sort of a million rows.
  mallopt(M_MMAP_THRESHOLD, 1 << 30);
  mallopt(M_TRIM_THRESHOLD, 1 << 30);
  const std::vector<std::string> args(argv + 1, argv + argc);
  return tunevine::cli::runWithStandardStreams(args, STDOUT_FILENO, STDIN_FILENO, std::cerr);
}
