/*
 * Passes its usage text and its run to the shared transfer code, which is told to move.
 */
#include "cli/move_command.h"

#include "cli/transfer_command.h"

namespace tunevine::cli {

std::string_view TMoveCommand::usage() const {
  return transferUsage(TFileWorkKind::move);
}

int TMoveCommand::run(const std::vector<std::string>& args, TCliStreams& io) const {
  return runTransferCommand(TFileWorkKind::move, args, io);
}

}  // namespace tunevine::cli
