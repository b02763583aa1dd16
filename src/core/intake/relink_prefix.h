#pragma once

#include <optional>
#include <span>
#include <string>
#include <vector>

#include "core/intake/relink_match.h"

namespace tunevine {

// "Replace the folder prefix": for a music folder that moved as a whole.
struct TPrefixProposal {
  std::string oldPrefix;  // the missing rows' longest shared folder, "/" ended; empty if none
  std::string newPrefix;  // what most best candidates put in its place, "/" ended; empty if
                          // none agree
};

// Proposes both prefixes from the matches of a search: the old one from the old Locations
// alone, the new one from how the best candidates' paths end like the old Locations do.
TPrefixProposal proposeFolderPrefix(std::span<const TRelinkMatch> matches);

// For each match, its old Location with oldPrefix replaced by newPrefix, where the old
// Location starts with oldPrefix and an ordinary file is at the new path; nothing elsewhere.
// A separator is put between newPrefix and the rest when oldPrefix ends with one.
std::vector<std::optional<std::string>> prefixLocations(std::span<const TRelinkMatch> matches,
                                                        const std::string& oldPrefix,
                                                        const std::string& newPrefix);

}  // namespace tunevine
