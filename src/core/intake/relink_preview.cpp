#include "core/intake/relink_preview.h"

#include <unordered_map>

#include "core/files/path_style.h"

namespace tunevine {

TRelinkPreview buildRelinkPreview(const TPlaylistRows& rows, std::span<const std::size_t> missing,
                                  const TFileIndex& index, TRulesMode mode) {
  TRelinkPreview preview;
  preview.matches = matchMissingRows(rows, missing, index, mode);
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

std::size_t applyRelinks(TPlaylistRows& rows, TRunState& state,
                         std::span<const TRelinkChoice> choices) {
  std::unordered_map<std::size_t, const TRelinkChoice*> chosen;
  std::vector<std::size_t> indexes;
  for (const TRelinkChoice& choice : choices) {
    if (choice.row >= rows.Count() || choice.newLocation.empty()) continue;
    if (rows.Row(choice.row).Location() != choice.oldLocation) continue;
    if (!chosen.emplace(choice.row, &choice).second) continue;
    indexes.push_back(choice.row);
  }
  rows.editSome(indexes, [&](std::size_t index, TPlaylistRow& row) {
    const std::string& location = chosen.at(index)->newLocation;
    row.setSubItem(kLocationSubItem, location);
    row.setCaption(namePartOf(kNativePathStyle, location));
    row.ImageIndex = rsUntouched;
  });
  if (!indexes.empty()) state.listChangedByTool();
  return indexes.size();
}

}  // namespace tunevine
