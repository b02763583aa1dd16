/*
 * Ties the relink search to the document: it builds the preview, picks the candidates that can be
 * taken unasked and applies the chosen ones. Building a preview changes no row; only applyRelinks
 * does.
 */
#include "core/intake/relink_preview.h"

#include <unordered_set>

#include "core/files/path_style.h"

namespace tunevine {

TRelinkPreview buildRelinkPreview(const TDocument& rows, std::span<const std::size_t> missing,
                                  const TFileIndex& index, TRulesMode mode) {
  TRelinkPreview preview;
  preview.matches = matchMissingRows(rows, missing, index, mode);
  // The prefixes are worked out from the finished matches, and the locations after them from both.
  preview.prefix = proposeFolderPrefix(preview.matches);
  preview.prefixLocations =
      prefixLocations(preview.matches, preview.prefix.oldPrefix, preview.prefix.newPrefix);
  return preview;
}

std::vector<TRelinkChoice> bestCandidateChoices(std::span<const TRelinkMatch> matches) {
  std::vector<TRelinkChoice> choices;
  for (const TRelinkMatch& match : matches) {
    if (!hasClearBest(match)) continue;
    choices.push_back({match.row, match.oldLocation, match.candidates.front().location});
  }
  return choices;
}

std::size_t applyRelinks(TDocument& rows, TRunState& state,
                         std::span<const TRelinkChoice> choices) {
  std::unordered_set<std::size_t> chosen;
  TRelinkTracks relinked;
  for (const TRelinkChoice& choice : choices) {
    if (choice.row >= rows.count() || choice.newLocation.empty()) continue;
    // The row may have changed since the choice was made; a choice whose old Location no longer
    // fits is skipped.
    if (rows.track(choice.row).location() != choice.oldLocation) continue;
    // The first valid choice for a row wins.
    if (!chosen.insert(choice.row).second) continue;
    relinked.relinks.push_back({static_cast<TTrackIndex>(choice.row), choice.newLocation,
                                std::string(namePartOf(kNativePathStyle, choice.newLocation)),
                                rsUntouched});
  }
  // Counted before the move below, after which relinked can't be relied on.
  const std::size_t count = relinked.relinks.size();
  rows.apply(std::move(relinked));
  if (count > 0) state.listChangedByTool();
  return count;
}

}  // namespace tunevine
