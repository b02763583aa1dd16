#pragma once

#include "cli/command.h"
#include "core/fileops/file_request.h"

namespace tunevine::cli {

// What copy and move share: LIST --to DIR [--replace] [-o OUT]. Reads LIST as read does,
// runs the window's "Copy selected to..." or "Move selected to..." with every row
// selected, prints the rows as read prints them, and writes OUT as Save As would. No
// question is asked: a name that exists in DIR is skipped, or with --replace replaced
// (but never by a second file of the same name that the same move brought there). Exit 1
// when any file failed or was skipped, each reported on stderr with its reason.
int runTransferCommand(TFileWorkKind kind, const std::vector<std::string>& args, TCliStreams& io);

std::string_view transferUsage(TFileWorkKind kind);

}  // namespace tunevine::cli
