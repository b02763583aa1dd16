#pragma once

#include <optional>
#include <string>

namespace tunevine {

// The process's current folder as the system reports it; nothing when it cannot say (the
// folder was removed, say).
std::optional<std::string> currentFolder();

// A name given on a command line, made absolute as a file dialog would give it: a relative
// name is joined to the current folder (and left as it is when that cannot be told).
std::string absoluteFromCurrentFolder(const std::string& name);

}  // namespace tunevine
