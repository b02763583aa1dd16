#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace tunevine {

// A track's status; the value is also the index of the picture its row shows. No command
// ever gives a track the value 4, although the image lists hold one.
enum TRowStatus : std::uint8_t {
  rsUntouched = 0,
  rsDeleted = 1,
  rsMoved = 2,
  rsCopied = 3,
  rsNotFound = 5,
};

inline constexpr TRowStatus kAllRowStatuses[] = {rsUntouched, rsDeleted, rsMoved, rsCopied,
                                                 rsNotFound};

// "rsUntouched", "rsDeleted", ... as the command-line tool prints them.
std::string_view rowStatusName(TRowStatus status);

// The caption shown for the status, e.g. "Untouched files".
std::string_view rowStatusCaption(TRowStatus status);

std::optional<TRowStatus> rowStatusFromValue(int value);

}  // namespace tunevine
