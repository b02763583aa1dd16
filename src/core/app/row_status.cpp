/*
 * Gives a row status its identifier or its caption, and turns a plain number back into a status.
 */
#include "core/app/row_status.h"

namespace tunevine {

std::string_view rowStatusName(TRowStatus status) {
  switch (status) {
    case rsUntouched:
      return "rsUntouched";
    case rsDeleted:
      return "rsDeleted";
    case rsMoved:
      return "rsMoved";
    case rsCopied:
      return "rsCopied";
    case rsNotFound:
      return "rsNotFound";
  }
  // Reached only by a value outside the enumerators above, such as a number cast to TRowStatus.
  return "rsUntouched";
}

std::string_view rowStatusCaption(TRowStatus status) {
  switch (status) {
    case rsUntouched:
      return "Untouched files";
    case rsDeleted:
      return "Deleted files";
    case rsMoved:
      return "Moved files";
    case rsCopied:
      return "Copied files";
    case rsNotFound:
      return "Not found files";
  }
  return "Untouched files";
}

// Compares with the known statuses before any cast back, so an unlisted number never becomes a
// TRowStatus.
std::optional<TRowStatus> rowStatusFromValue(int value) {
  for (TRowStatus status : kAllRowStatuses) {
    if (static_cast<int>(status) == value) return status;
  }
  return std::nullopt;
}

}  // namespace tunevine
