#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/rename/rename_plan.h"

namespace tunevine {

// What the preview shows for a pattern: the plan of every row, or where the pattern went
// wrong (and then no plan).
struct TRenamePreview {
  std::vector<TPlannedRename> plan;
  std::optional<TPatternError> error;
};
using TRenamePreviewer = std::function<TRenamePreview(const std::string& pattern)>;

// The window of "Audio files rename tool...", behind this seam so that tests answer it by
// script: a pattern box with a short help, the preview of the rows' new names (updated as
// the pattern is typed, through previewer), Rename and Cancel.
class IRenameToolWindow {
 public:
  virtual ~IRenameToolWindow() = default;
  // The pattern the user renames with, or nothing for Cancel.
  virtual std::optional<std::string> chooseRenamePattern(const std::string& offered,
                                                         const TRenamePreviewer& previewer) = 0;
};

}  // namespace tunevine
