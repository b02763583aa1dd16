#pragma once

#include <optional>
#include <string>

namespace tunevine {

// What a symbolic link moved into another folder must hold to name the same file: an
// absolute text as it is; a relative one made anew from that folder, through the real
// folders on both sides (so that links among the folders on the way count as the system
// counts them). Nothing, with errno set, when the folder the link points into or the new
// folder cannot be found.
std::optional<std::string> movedLinkText(const std::string& link, const std::string& newFolder);

// Puts a symbolic link holding text at path: only while no file has that name (EEXIST
// otherwise), or when replace, over the file there in one step (made under a hidden name
// first). Returns 0 or the errno.
int placeLink(const std::string& text, const std::string& path, bool replace);

}  // namespace tunevine
