#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "core/intake/file_index.h"
#include "core/intake/relink_review.h"

namespace tunevine {

// What the search of the list fix tool went through, for the preview to say.
struct TRelinkSearchSummary {
  std::vector<std::string> folders;  // as the user chose them
  std::size_t filesIndexed = 0;
  std::vector<TSkippedFolder> skippedFolders;
};

// The two windows of "List fix tool...", behind this seam so that tests answer them by
// script: the choice of the folders to search, and the preview in which the user decides
// which rows take which file before anything changes.
class IListFixWindows {
 public:
  virtual ~IListFixWindows() = default;
  // The folders to search, the offered ones listed first; empty when the user cancelled.
  virtual std::vector<std::string> chooseSearchFolders(const std::vector<std::string>& offered) = 0;
  // Shows the preview over the review, which the user's choices change; true when the user
  // applies them, false when the user cancels.
  virtual bool reviewRelinks(TRelinkReview& review, const TRelinkSearchSummary& search) = 0;
};

}  // namespace tunevine
