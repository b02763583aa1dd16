#pragma once

#include <span>
#include <string_view>

#include "core/fileops/marking.h"

namespace tunevine {

// Which marking command each main-menu handler runs.
struct TMarkingHandler {
  std::string_view handler;
  TMarkCommand command;
};

std::span<const TMarkingHandler> markingHandlers();

}  // namespace tunevine
