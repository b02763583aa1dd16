#pragma once

#include <sstream>
#include <string>
#include <vector>

#include "cli/cli_app.h"

namespace tunevine::testing {

// What one run of tunevine-cli gave back.
struct CliRun {
  int status;
  std::string out;
  std::string err;
};

// Runs the tool in this process with the given words, as its main would.
inline CliRun runCli(const std::vector<std::string>& args) {
  std::ostringstream out;
  std::ostringstream err;
  cli::TCliStreams io{out, err};
  const int status = cli::TCliApp().run(args, io);
  return {status, out.str(), err.str()};
}

}  // namespace tunevine::testing
