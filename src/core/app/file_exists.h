#pragma once

#include <string_view>

namespace tunevine {

// True only when an ordinary file of that name exists (a link is followed). A folder, a
// dangling link, an empty name or a name holding a NUL byte counts as not existing.
bool fileExists(std::string_view path);

}  // namespace tunevine
