#include "cli/command_rows.h"

#include <vector>

namespace tunevine::cli {

namespace {

// Held through a pointer that is never freed, so that the rows stay reachable to the end (a
// leak checker does not count them) and no destructor runs for them at exit.
std::vector<std::unique_ptr<TDocument>>& rowsLeftToTheSystem() {
  static auto* const left = new std::vector<std::unique_ptr<TDocument>>();
  return *left;
}

}  // namespace

TCommandRows::TCommandRows(const TCliStreams& io)
    : rows_(std::make_unique<TDocument>()), leaveToTheSystem_(io.processEndsAfter) {}

TCommandRows::~TCommandRows() {
  if (leaveToTheSystem_) rowsLeftToTheSystem().push_back(std::move(rows_));
}

}  // namespace tunevine::cli
