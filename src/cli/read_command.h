#pragma once

#include "cli/command.h"

namespace tunevine::cli {

// tunevine-cli read LIST [-o OUT]: reads a list as Open does and prints its rows.
class TReadCommand : public TCommand {
 public:
  std::string_view name() const override { return "read"; }
  std::string_view summary() const override { return "print the rows of a list file"; }
  std::string_view usage() const override;
  int run(const std::vector<std::string>& args, TCliStreams& io) const override;
};

}  // namespace tunevine::cli
