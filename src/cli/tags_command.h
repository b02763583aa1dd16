#pragma once

#include "cli/command.h"

namespace tunevine::cli {

// tunevine-cli tags FILE...: prints the ID3v1 fields of each file as the add commands read them.
class TTagsCommand : public TCommand {
 public:
  std::string_view name() const override { return "tags"; }
  std::string_view summary() const override { return "print the ID3v1 fields of audio files"; }
  std::string_view usage() const override;
  int run(const std::vector<std::string>& args, TCliStreams& io) const override;
};

}  // namespace tunevine::cli
