#pragma once

#include <cstddef>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace tunevine {

// True only when an ordinary file of that name exists (a link is followed). A folder, a
// dangling link, an empty name or a name holding a NUL byte counts as not existing.
bool fileExists(std::string_view path);

// True only when a folder of that name exists (a link is followed), by the same rules.
bool folderExists(std::string_view path);

// fileExists for many paths at once: answer i is fileExists(pathAt(i)). Entries that share
// a folder are decided from one reading of its listing, and a long batch is spread over
// the cores the process may use. pathAt is called from several threads; the texts it
// gives must stay valid until the call returns.
using TPathAt = std::function<std::string_view(std::size_t index)>;
std::vector<bool> filesExist(std::size_t count, const TPathAt& pathAt);
std::vector<bool> filesExist(std::span<const std::string> paths);
std::vector<bool> filesExist(std::span<const std::string_view> paths);

}  // namespace tunevine
