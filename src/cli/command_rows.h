#pragma once

#include <memory>

#include "cli/command.h"
#include "core/document/document.h"

namespace tunevine::cli {

// The rows a command reads its list into. Freeing a million tracks one by one takes a tenth
// of a second, more after a sort has left them in an order of no use to the memory; where the
// process ends right after the command (io.processEndsAfter, as in tunevine-cli itself) they
// are left for the system, which takes the memory back at once. Elsewhere (the tests, which
// run many commands in one process) they are freed as any document is.
class TCommandRows {
 public:
  explicit TCommandRows(const TCliStreams& io);
  ~TCommandRows();
  TCommandRows(const TCommandRows&) = delete;
  TCommandRows& operator=(const TCommandRows&) = delete;

  TDocument& operator*() { return *rows_; }

 private:
  std::unique_ptr<TDocument> rows_;
  bool leaveToTheSystem_;
};

}  // namespace tunevine::cli
