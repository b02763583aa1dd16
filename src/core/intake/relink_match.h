#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <vector>

#include "core/app/rules_mode.h"
#include "core/document/document.h"
#include "core/intake/file_index.h"

namespace tunevine {

// The rows the list fix tool works on: status rsNotFound or rsDeleted, or no file at their
// Location now. In row order.
std::vector<std::size_t> findMissingRows(const TDocument& rows);

// A file that may be the one a missing row stood for.
struct TRelinkCandidate {
  std::string location;
  bool exactName = true;         // the same name case for case; else the same ignoring case
  int sharedFolders = 0;         // trailing folder names shared with the old Location
  int sharedLeadingFolders = 0;  // folder names from the root shared with the old Location
  int tagAgreement = 0;          // of the row's Artist and Title, how many the file's tag matches;
                                 // looked at only to settle a tie for the best place
};

struct TRelinkMatch {
  std::size_t row = 0;
  std::string oldLocation;
  std::vector<TRelinkCandidate> candidates;  // best first; at most kMaxRelinkCandidates
  std::size_t candidateCount = 0;            // before the cut
};

inline constexpr std::size_t kMaxRelinkCandidates = 50;

// Finds each missing row's file in the index by the name of its old Location, ranked by how
// much of the old path they share: more trailing folder names first (a folder moved keeps
// what is below it), then the same name case for case before the same name ignoring case,
// then more leading folder names (the same music tree before another one); among equals for
// the best place, the ones whose artist and title (read in the mode) agree with the row's Artist
// and Title columns; then by path. An old Location written with "\" (a list from a Windows machine)
// is also read with "\" as the separator, after the plain reading. No candidate: no guess.
std::vector<TRelinkMatch> matchMissingRows(const TDocument& rows,
                                           std::span<const std::size_t> missing,
                                           const TFileIndex& index, TRulesMode mode);

// Whether the match's best candidate stands out enough to be taken without the user looking:
// it shares at least one more trailing folder name with the old Location than the next
// candidate does, or it is the only file of that name found. Same-named files that share as
// much of the old path are a guess the user makes.
bool hasClearBest(const TRelinkMatch& match);

}  // namespace tunevine
