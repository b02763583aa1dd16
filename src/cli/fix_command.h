#pragma once

#include "cli/command.h"

namespace tunevine::cli {

// tunevine-cli fix LIST --search DIR [--search DIR ...] [-o OUT]: the list fix tool over a
// list file, each missing row relinked to its best candidate.
class TFixCommand : public TCommand {
 public:
  std::string_view name() const override { return "fix"; }
  std::string_view summary() const override {
    return "point rows whose files are missing at files found under folders";
  }
  std::string_view usage() const override;
  int run(const std::vector<std::string>& args, TCliStreams& io) const override;
};

}  // namespace tunevine::cli
