#pragma once

#include "cli/command.h"

namespace tunevine::cli {

// tunevine-cli refresh LIST --remove CAPTION... [--check none|early|late] [-o OUT]: the
// refresh wizard over a list file, e.g. to drop the entries whose files are gone.
class TRefreshCommand : public TCommand {
 public:
  std::string_view name() const override { return "refresh"; }
  std::string_view summary() const override {
    return "delete the rows of chosen status categories";
  }
  std::string_view usage() const override;
  int run(const std::vector<std::string>& args, TCliStreams& io) const override;
};

}  // namespace tunevine::cli
