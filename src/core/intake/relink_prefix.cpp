#include "core/intake/relink_prefix.h"

#include <map>
#include <string_view>

#include "core/files/file_exists.h"

namespace tunevine {

namespace {

// The text up to and including the last "/" that a and b share.
std::string_view sharedFolder(std::string_view a, std::string_view b) {
  std::size_t same = 0;
  while (same < a.size() && same < b.size() && a[same] == b[same]) ++same;
  const std::size_t slash = a.substr(0, same).rfind('/');
  return slash == std::string_view::npos ? std::string_view() : a.substr(0, slash + 1);
}

}  // namespace

TPrefixProposal proposeFolderPrefix(std::span<const TRelinkMatch> matches) {
  TPrefixProposal proposal;
  if (matches.empty()) return proposal;
  std::string_view shared = matches.front().oldLocation;
  shared = sharedFolder(shared, shared);  // the first one's folder
  for (const TRelinkMatch& match : matches) shared = sharedFolder(shared, match.oldLocation);
  proposal.oldPrefix = std::string(shared);
  if (proposal.oldPrefix.empty()) return proposal;

  // Each best candidate that ends as its old Location does after the old prefix votes for
  // what stands before that end; the most votes win, the first met among equals.
  std::map<std::string, std::pair<std::size_t, std::size_t>> votes;  // count, first met
  std::size_t met = 0;
  for (const TRelinkMatch& match : matches) {
    if (match.candidates.empty()) continue;
    const std::string_view rest = std::string_view(match.oldLocation).substr(shared.size());
    const std::string& best = match.candidates.front().location;
    // The new prefix ends at a folder's "/", as the old one does: a name that merely ends
    // like the old folder's (".../newplace_rock/") is another folder.
    if (rest.empty() || best.size() <= rest.size() || !std::string_view(best).ends_with(rest) ||
        best[best.size() - rest.size() - 1] != '/') {
      continue;
    }
    auto& [count, first] =
        votes.try_emplace(best.substr(0, best.size() - rest.size()), 0, met++).first->second;
    ++count;
  }
  std::pair<std::size_t, std::size_t> winner{0, 0};
  for (const auto& [prefix, vote] : votes) {
    if (vote.first > winner.first || (vote.first == winner.first && vote.second < winner.second)) {
      winner = vote;
      proposal.newPrefix = prefix;
    }
  }
  return proposal;
}

std::vector<std::optional<std::string>> prefixLocations(std::span<const TRelinkMatch> matches,
                                                        const std::string& oldPrefix,
                                                        const std::string& newPrefix) {
  std::vector<std::optional<std::string>> locations(matches.size());
  if (oldPrefix.empty() || newPrefix.empty()) return locations;
  std::string replacement = newPrefix;
  if (oldPrefix.back() == '/' && replacement.back() != '/') replacement.push_back('/');
  // The new paths are tested in one batch: a long list's rows share a few folders, and each
  // folder is then read once instead of once per row.
  std::vector<std::size_t> movedMatches;
  std::vector<std::string> movedPaths;
  for (std::size_t i = 0; i < matches.size(); ++i) {
    const std::string& old = matches[i].oldLocation;
    if (!old.starts_with(oldPrefix)) continue;
    movedMatches.push_back(i);
    movedPaths.push_back(replacement + old.substr(oldPrefix.size()));
  }
  const std::vector<bool> exists = filesExist(movedPaths);
  for (std::size_t k = 0; k < movedMatches.size(); ++k) {
    if (exists[k]) locations[movedMatches[k]] = std::move(movedPaths[k]);
  }
  return locations;
}

}  // namespace tunevine
