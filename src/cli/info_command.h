#pragma once

#include "cli/command.h"

namespace tunevine::cli {

// tunevine-cli info FILE...: the row line "Add audio file..." would make of each file.
class TInfoCommand : public TCommand {
 public:
  std::string_view name() const override { return "info"; }
  std::string_view summary() const override {
    return "print the row line the add commands make of audio files";
  }
  std::string_view usage() const override;
  int run(const std::vector<std::string>& args, TCliStreams& io) const override;
};

}  // namespace tunevine::cli
