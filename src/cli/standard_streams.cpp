/*
 * Wraps the two descriptors and err into the streams a command runs on, then turns a late output
 * failure into the exit status.
 */
#include "cli/standard_streams.h"

#include "cli/cli_app.h"
#include "cli/descriptor_output.h"
#include "core/app/system_error.h"

namespace tunevine::cli {

int runWithStandardStreams(const std::vector<std::string>& args, int outFd, int inFd,
                           std::ostream& err) {
  TDescriptorOutput outBuffer(outFd);
  std::ostream out(&outBuffer);
  TCliStreams io{out, err, inFd, outFd};
  io.processEndsAfter = true;
  int status = TCliApp().run(args, io);
  out.flush();
  // Runs after the flush, so buffered bytes are included. A failure status the command already
  // returned is kept.
  if (const int error = outBuffer.finish()) {
    err << "tunevine-cli: cannot write the output. " << systemReason(error) << '\n';
    if (status == kExitOk) status = kExitFailure;
  }
  err.flush();
  return status;
}

}  // namespace tunevine::cli
