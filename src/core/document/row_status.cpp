#include "core/document/row_status.h"

#include <array>

namespace tunevine {

namespace {

struct TRowStatusText {
  TRowStatus status;
  std::string_view name;
  std::string_view caption;
};

constexpr std::array<TRowStatusText, std::size(kAllRowStatuses)> kRowStatusTexts = {{
    {rsUntouched, "rsUntouched", "Untouched files"},
    {rsDeleted, "rsDeleted", "Deleted files"},
    {rsMoved, "rsMoved", "Moved files"},
    {rsCopied, "rsCopied", "Copied files"},
    {rsNotFound, "rsNotFound", "Not found files"},
}};

// One line per status, in the order of kAllRowStatuses, so no status can lack its texts.
static_assert([] {
  for (std::size_t i = 0; i < kRowStatusTexts.size(); ++i) {
    if (kRowStatusTexts[i].status != kAllRowStatuses[i]) return false;
  }
  return true;
}());

// A value outside the enumeration (which no command makes) reads as the first status.
const TRowStatusText& textsOf(TRowStatus status) {
  for (const TRowStatusText& texts : kRowStatusTexts) {
    if (texts.status == status) return texts;
  }
  return kRowStatusTexts.front();
}

}  // namespace

std::string_view rowStatusName(TRowStatus status) {
  return textsOf(status).name;
}

std::string_view rowStatusCaption(TRowStatus status) {
  return textsOf(status).caption;
}

std::optional<TRowStatus> rowStatusFromValue(int value) {
  for (TRowStatus status : kAllRowStatuses) {
    if (static_cast<int>(status) == value) return status;
  }
  return std::nullopt;
}

}  // namespace tunevine
