#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "core/app/run_state.h"
#include "core/document/document.h"
#include "core/intake/file_index.h"
#include "core/intake/relink_match.h"
#include "core/intake/relink_prefix.h"

namespace tunevine {

// What the list fix tool shows before anything changes: each missing row with its
// candidates, and the folder prefix proposal with the Location it gives each row.
struct TRelinkPreview {
  std::vector<TRelinkMatch> matches;
  TPrefixProposal prefix;
  std::vector<std::optional<std::string>> prefixLocations;  // one per match
};

TRelinkPreview buildRelinkPreview(const TDocument& rows, std::span<const std::size_t> missing,
                                  const TFileIndex& index, TRulesMode mode);

// A row to point at a new file; oldLocation is what the row held when the choice was made.
struct TRelinkChoice {
  std::size_t row = 0;
  std::string oldLocation;
  std::string newLocation;
};

// Each match's best candidate, for the matches whose best is clear (hasClearBest): what is
// taken without the user looking.
std::vector<TRelinkChoice> bestCandidateChoices(std::span<const TRelinkMatch> matches);

// "Apply": each chosen row gets the new Location, the file name from it and rsUntouched, in
// one change the view hears of; the list becomes unsaved when any row changed. A choice whose
// row no longer holds its old Location (or that names a row a second time, or no new
// Location) is passed over. Returns how many rows changed.
std::size_t applyRelinks(TDocument& rows, TRunState& state, std::span<const TRelinkChoice> choices);

}  // namespace tunevine
