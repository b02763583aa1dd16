#pragma once

#include "cli/command.h"

namespace tunevine::cli {

// tunevine-cli scan DIR [-o OUT]: walks a folder tree as "Add recursive..." does and prints
// the rows it appends.
class TScanCommand : public TCommand {
 public:
  std::string_view name() const override { return "scan"; }
  std::string_view summary() const override { return "print the rows a folder walk adds"; }
  std::string_view usage() const override;
  int run(const std::vector<std::string>& args, TCliStreams& io) const override;
};

}  // namespace tunevine::cli
