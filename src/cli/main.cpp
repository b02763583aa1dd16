#include <clocale>
#include <iostream>
#include <string>
#include <vector>

#include "cli/cli_app.h"

int main(int argc, char** argv) {
  // Text comparisons follow the user's locale, as the window's do.
  std::setlocale(LC_ALL, "");
  std::ios::sync_with_stdio(false);
  std::vector<std::string> args(argv + 1, argv + argc);
  tunevine::cli::TCliStreams io{std::cout, std::cerr};
  const int status = tunevine::cli::TCliApp().run(args, io);
  std::cout.flush();
  return status;
}
