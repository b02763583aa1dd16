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
  const std::vector<std::string> args(argv + 1, argv + argc);
  return tunevine::cli::runWithStandardStreams(args, STDOUT_FILENO, STDIN_FILENO, std::cerr);
}
