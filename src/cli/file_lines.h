#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "cli/command.h"

namespace tunevine::cli {

// The body of the commands that print one line per FILE (tags, info): no -o, at least one
// file, and a file that cannot be read stops the command with the reason on stderr after
// the lines printed before it.
int printLinePerFile(std::string_view command, const std::vector<std::string>& args,
                     TCliStreams& io, const std::function<std::string(const std::string&)>& lineOf);

}  // namespace tunevine::cli
