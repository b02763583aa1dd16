#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "core/order/case_folder.h"
#include "core/order/first_level_keys.h"

namespace tunevine {

// Whether the locale as set lets paths be ranked folder by folder: a '/' is a character of its
// own in its character set, and its first level of a folder and a name laid together is the two
// laid end to end.
bool pathsRankByFolders();

// Ranks paths in the locale's collation folder by folder. A path's first-level key is its
// folder's key and then its name's (from the '/' on), as TLevelOneKeys makes them: the folder's
// is made once, and each name's from the table where it knows it (nearly every name of a long
// list), else from the transform.
//
// The folders' keys are ranked first, and then each path only among the paths whose folders
// it can fall between. Where no other folder's key begins with a folder's key, every path of
// that folder comes after those of the folders before it and before those after, so its paths
// are ordered by their names' keys alone. Folders whose keys begin with another's (an album
// and its "Deluxe" edition; a folder and its subfolders, since the first level passes over
// the '/') are ordered together by their paths' whole keys. Keys that tie are settled by the
// comparison, those equal but for case (the same folded form) sharing a rank.
//
// The ranks are collationRanks' (core/order/text_collation.h); the table must be trusted and
// pathsRankByFolders() true.
std::vector<std::uint32_t> localeOrderByFolders(std::span<const std::string_view> texts,
                                                const TCaseFolder& folder,
                                                const TAlonePartKeys& table);

}  // namespace tunevine
