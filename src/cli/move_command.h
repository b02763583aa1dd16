#pragma once

#include "cli/command.h"

namespace tunevine::cli {

// tunevine-cli move LIST --to DIR [--replace] [-o OUT]: the window's "Move selected to..."
// over every row of a list file.
class TMoveCommand : public TCommand {
 public:
  std::string_view name() const override { return "move"; }
  std::string_view summary() const override {
    return "move the files of a list's rows to a folder";
  }
  std::string_view usage() const override;
  int run(const std::vector<std::string>& args, TCliStreams& io) const override;
};

}  // namespace tunevine::cli
