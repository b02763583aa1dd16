#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "core/intake/relink_preview.h"

namespace tunevine {

// One missing row as the list fix tool's preview shows it: the Locations it may take, and
// whether the user takes one.
struct TRelinkReviewRow {
  std::size_t row = 0;  // in the list
  std::string oldLocation;
  std::vector<std::string> proposals;  // the search's candidates, best first
  std::size_t candidateCount = 0;      // the search's, before its cut to the best ones
  bool prefixProposal = false;         // proposals.front() is the folder prefix's, no candidate
  std::size_t chosen = 0;              // into proposals
  bool accepted = false;               // never without a proposal
  std::string clearBest;               // the search's best candidate when it stands out
};

// What the user decides in the preview before anything changes. It starts from a search's
// preview: the folder prefix proposed is replaced at once, so a row whose file it finds takes
// that file; every other row with candidates takes the best one. Only a row whose choice is
// a clear best of the search (hasClearBest) starts accepted: where same-named files share as
// much of the old path, the user decides. Rows with nothing to take stay missing.
//
// Replacing the prefix is the "music folder moved as a whole" road: each row whose old
// Location starts with the old prefix and whose file is there under the new one takes that
// file (chosen and accepted again, as the user asked for it); a Location the search found too
// is chosen among its candidates, any other goes first. The proposals of the prefix replaced
// before go, and rows the new prefix finds nothing for keep what they had.
class TRelinkReview {
 public:
  TRelinkReview() = default;
  // Takes the preview's prefixLocations as the search found them when it holds one per
  // match, rather than testing those files again.
  explicit TRelinkReview(TRelinkPreview preview);

  const std::vector<TRelinkReviewRow>& rows() const { return rows_; }
  // The prefixes replaced last.
  const TPrefixProposal& prefix() const { return prefix_; }

  // Returns how many rows the new prefix found a file for.
  std::size_t replacePrefix(const std::string& oldPrefix, const std::string& newPrefix);
  // Out-of-range rows and proposals are refused with std::out_of_range.
  void choose(std::size_t at, std::size_t proposal);
  // A row with nothing to take stays unaccepted.
  void accept(std::size_t at, bool accepted);
  void acceptAll(bool accepted);

  std::size_t acceptedCount() const;
  // What "Apply" hands to applyRelinks: each accepted row with its chosen Location.
  std::vector<TRelinkChoice> acceptedChoices() const;

 private:
  // Replaces the prefix with the Locations it gives, one per row (see prefixLocations).
  std::size_t takePrefixLocations(TPrefixProposal prefix,
                                  const std::vector<std::optional<std::string>>& found);

  std::vector<TRelinkMatch> matches_;  // the old Locations, one per row; no candidates
  std::vector<TRelinkReviewRow> rows_;
  TPrefixProposal prefix_;
};

}  // namespace tunevine
