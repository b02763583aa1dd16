/*
 * Runs the copy command by handing its help and its work to the transfer code, with the copy kind.
 */
#include "cli/copy_command.h"

#include "cli/transfer_command.h"

namespace tunevine::cli {

std::string_view TCopyCommand::usage() const {
  return transferUsage(TFileWorkKind::copy);
}

int TCopyCommand::run(const std::vector<std::string>& args, TCliStreams& io) const {
  return runTransferCommand(TFileWorkKind::copy, args, io);
}

}  // namespace tunevine::cli
