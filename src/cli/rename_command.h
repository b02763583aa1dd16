#pragma once

#include "cli/command.h"

namespace tunevine::cli {

// tunevine-cli rename LIST --pattern P [--dry-run] [-o OUT]: "Audio files rename tool..." over
// every row of a list file.
class TRenameCommand : public TCommand {
 public:
  std::string_view name() const override { return "rename"; }
  std::string_view summary() const override { return "rename the rows' files from their tags"; }
  std::string_view usage() const override;
  int run(const std::vector<std::string>& args, TCliStreams& io) const override;
};

}  // namespace tunevine::cli
