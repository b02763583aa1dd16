/*
 * Keeps the decisions on a set of relink proposals, with rows_ and matches_ running in step: the
 * same index means the same missing row. The constructor moves the candidates' Locations into the
 * rows, lays the folder prefix's Locations over them and then settles which rows start accepted.
 * replacePrefix may run any number of times after that, each time taking back what the last prefix
 * added. Throughout, chosen is a valid index whenever a row has proposals.
 */
#include "core/intake/relink_review.h"

#include <algorithm>
#include <optional>
#include <stdexcept>

namespace tunevine {

TRelinkReview::TRelinkReview(TRelinkPreview preview) : matches_(std::move(preview.matches)) {
  rows_.reserve(matches_.size());
  for (TRelinkMatch& match : matches_) {
    TRelinkReviewRow row;
    row.row = match.row;
    row.oldLocation = match.oldLocation;
    row.candidateCount = match.candidateCount;
    // Copied before the loop below moves the candidates' strings away.
    if (hasClearBest(match)) row.clearBest = match.candidates.front().location;
    for (TRelinkCandidate& candidate : match.candidates) {
      row.proposals.push_back(std::move(candidate.location));
    }
    match.candidates.clear();
    rows_.push_back(std::move(row));
  }
  // The search tested the proposed prefix's files a moment ago; a preview made by hand
  // (without them) has them tested here.
  if (preview.prefixLocations.size() == matches_.size()) {
    takePrefixLocations(preview.prefix, preview.prefixLocations);
  } else {
    replacePrefix(preview.prefix.oldPrefix, preview.prefix.newPrefix);
  }
  // The proposal is the program's guess, not the user's choice: only a clear best starts
  // accepted.
  for (TRelinkReviewRow& row : rows_) {
    // Overrides the acceptance takePrefixLocations has just given: a row now set to a prefix
    // Location other than its clear best starts unaccepted. A non-empty clearBest came from a
    // candidate, so proposals has an entry to index.
    row.accepted = !row.clearBest.empty() && row.proposals[row.chosen] == row.clearBest;
  }
}

std::size_t TRelinkReview::replacePrefix(const std::string& oldPrefix,
                                         const std::string& newPrefix) {
  return takePrefixLocations({oldPrefix, newPrefix},
                             prefixLocations(matches_, oldPrefix, newPrefix));
}

std::size_t TRelinkReview::takePrefixLocations(
    TPrefixProposal prefix, const std::vector<std::optional<std::string>>& found) {
  prefix_ = std::move(prefix);
  for (TRelinkReviewRow& row : rows_) {
    if (!row.prefixProposal) continue;
    row.proposals.erase(row.proposals.begin());
    row.prefixProposal = false;
    // Keeps chosen on the same Location after the shift: 2 becomes 1. If the removed entry itself
    // was chosen, 0 now means the best candidate.
    if (row.chosen > 0) --row.chosen;
    if (row.proposals.empty()) row.accepted = false;
  }
  std::size_t count = 0;
  for (std::size_t i = 0; i < rows_.size(); ++i) {
    if (!found[i]) continue;
    TRelinkReviewRow& row = rows_[i];
    const auto same = std::find(row.proposals.begin(), row.proposals.end(), *found[i]);
    if (same != row.proposals.end()) {
      // prefixProposal stays false here, or the next prefix would erase a candidate of the search.
      row.chosen = static_cast<std::size_t>(same - row.proposals.begin());
    } else {
      row.proposals.insert(row.proposals.begin(), *found[i]);
      row.prefixProposal = true;
      row.chosen = 0;
    }
    row.accepted = true;
    ++count;
  }
  return count;
}

void TRelinkReview::choose(std::size_t at, std::size_t proposal) {
  TRelinkReviewRow& row = rows_.at(at);
  if (proposal >= row.proposals.size()) throw std::out_of_range("relink proposal");
  row.chosen = proposal;
}

void TRelinkReview::accept(std::size_t at, bool accepted) {
  TRelinkReviewRow& row = rows_.at(at);
  row.accepted = accepted && !row.proposals.empty();
}

void TRelinkReview::acceptAll(bool accepted) {
  for (TRelinkReviewRow& row : rows_) row.accepted = accepted && !row.proposals.empty();
}

std::size_t TRelinkReview::acceptedCount() const {
  return static_cast<std::size_t>(std::count_if(
      rows_.begin(), rows_.end(), [](const TRelinkReviewRow& row) { return row.accepted; }));
}

std::vector<TRelinkChoice> TRelinkReview::acceptedChoices() const {
  std::vector<TRelinkChoice> choices;
  for (const TRelinkReviewRow& row : rows_) {
    if (row.accepted) choices.push_back({row.row, row.oldLocation, row.proposals[row.chosen]});
  }
  return choices;
}

}  // namespace tunevine
