#pragma once

#include "cli/command.h"

namespace tunevine::cli {

// tunevine-cli copy LIST --to DIR [--replace] [-o OUT]: the window's "Copy selected to..."
// over every row of a list file.
class TCopyCommand : public TCommand {
 public:
  std::string_view name() const override { return "copy"; }
  std::string_view summary() const override {
    return "copy the files of a list's rows to a folder";
  }
  std::string_view usage() const override;
  int run(const std::vector<std::string>& args, TCliStreams& io) const override;
};

}  // namespace tunevine::cli
