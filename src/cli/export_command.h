#pragma once

#include "cli/command.h"

namespace tunevine::cli {

// tunevine-cli export LIST --to DIR [--target posix|vfat] [--number] [--prune]: the window's
// "Export with files...".
class TExportCommand : public TCommand {
 public:
  std::string_view name() const override { return "export"; }
  std::string_view summary() const override {
    return "copy a list's files flat into a folder, with the list beside them";
  }
  std::string_view usage() const override;
  int run(const std::vector<std::string>& args, TCliStreams& io) const override;
};

}  // namespace tunevine::cli
