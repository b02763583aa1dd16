#pragma once

#include <memory>
#include <string>
#include <vector>

#include "cli/command.h"

namespace tunevine::cli {

// The tool: picks the command named by the first word and runs it with the rest.
class TCliApp {
 public:
  TCliApp();
  int run(const std::vector<std::string>& args, TCliStreams& io) const;
  std::string usage() const;

 private:
  const TCommand* find(const std::string& name) const;
  std::vector<std::unique_ptr<TCommand>> commands_;
};

}  // namespace tunevine::cli
