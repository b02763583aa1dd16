#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace tunevine::cli {

// Runs the tool as its main does: the output goes to outFd through a buffer that checks
// every write and the close, and a failure there is reported on err with the system's
// reason, making the exit status 1 (the output is then incomplete, whatever the command
// did). inFd is what a list named "-" is read from. The process is taken to end when it
// returns: the rows the command read are left for the system to take back.
int runWithStandardStreams(const std::vector<std::string>& args, int outFd, int inFd,
                           std::ostream& err);

}  // namespace tunevine::cli
