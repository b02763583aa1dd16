#pragma once

#include "cli/command.h"

namespace tunevine::cli {

// tunevine-cli sort LIST --by KEY[:desc] [--by KEY[:desc] ...] [-o OUT]: "Sort list..." over
// a list file.
class TSortCommand : public TCommand {
 public:
  std::string_view name() const override { return "sort"; }
  std::string_view summary() const override { return "print the rows of a list file sorted"; }
  std::string_view usage() const override;
  int run(const std::vector<std::string>& args, TCliStreams& io) const override;
};

}  // namespace tunevine::cli
