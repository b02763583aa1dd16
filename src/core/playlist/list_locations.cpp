/*
 * Turns absolute file locations into paths relative to a list's folder, one per call. The
 * constructor resolves the list's folder once; each call resolves the location's folder, compares
 * the two from the root down and builds the path from where they part. Resolved folders are cached
 * by their spelling, so rows sharing a folder cost one disk lookup.
 */
#include "core/playlist/list_locations.h"

#include <climits>
#include <cstdlib>
#include <memory>
#include <vector>

#include "core/files/path_style.h"

namespace tunevine {

namespace {

// "/a/./b//c/../d" as "/a/b/d", without looking at the disk: the form of a folder that is
// not there.
std::string lexicallyNormal(std::string_view path) {
  std::vector<std::string_view> parts;
  std::size_t at = 0;
  while (at <= path.size()) {
    const std::size_t end = std::min(path.find('/', at), path.size());
    const std::string_view part = path.substr(at, end - at);
    if (part == "..") {
      // At the root ".." has nothing to drop, so "/../a" gives "/a".
      if (!parts.empty()) parts.pop_back();
    } else if (!part.empty() && part != ".") {
      parts.push_back(part);
    }
    at = end + 1;
  }
  std::string out;
  for (const std::string_view part : parts) out.append("/").append(part);
  return out;
}

std::string resolved(std::string_view folder) {
  const std::string path = folder.empty() ? std::string("/") : std::string(folder);
  // Given a null buffer, realpath allocates the result with malloc, hence free as the deleter; it
  // returns null on failure.
  std::unique_ptr<char, decltype(&std::free)> real(::realpath(path.c_str(), nullptr), &std::free);
  const std::string text = real ? std::string(real.get()) : lexicallyNormal(path);
  // The root becomes "", for which partsOf gives no folders.
  return text == "/" ? std::string() : text;
}

// The folders of a canonical path: "/a/b" gives a, b.
std::vector<std::string_view> partsOf(std::string_view path) {
  std::vector<std::string_view> parts;
  std::size_t at = 1;
  while (at <= path.size() && !path.empty()) {
    const std::size_t end = std::min(path.find('/', at), path.size());
    parts.push_back(path.substr(at, end - at));
    at = end + 1;
  }
  return parts;
}

}  // namespace

TListLocations::TListLocations(std::string_view listFileName, TLocationForm form) : form_(form) {
  if (form_ == TLocationForm::relativeToList) {
    // A name without a folder (a command line's "out.m3u") lies in the current folder,
    // not at the root.
    const std::string folder = folderOf(PathStyle::posix, listFileName);
    listFolder_ = resolved(folder.empty() ? std::string(".") : folder);
  }
}

const std::string& TListLocations::canonicalFolder(std::string_view folder) {
  // References to the map's values survive a rehash, so the one returned stays good as folders are
  // added.
  const auto [at, added] = folders_.try_emplace(std::string(folder));
  if (added) at->second = resolved(folder);
  return at->second;
}

std::string_view TListLocations::operator()(std::string_view location) {
  // These returns hand back the caller's own view, not named_.
  if (form_ == TLocationForm::absolute || !isAbsolutePath(PathStyle::posix, location) ||
      isStreamLocation(location)) {
    return location;
  }
  const std::string_view name = namePartOf(PathStyle::posix, location);
  if (name.empty()) return location;
  const std::string& folder = canonicalFolder(location.substr(0, location.size() - name.size()));
  const std::vector<std::string_view> from = partsOf(listFolder_);
  const std::vector<std::string_view> to = partsOf(folder);
  std::size_t common = 0;
  while (common < from.size() && common < to.size() && from[common] == to[common]) ++common;
  // A list in the root folder has no parts, so its locations all stay absolute.
  if (common == 0) return location;
  named_.clear();
  // From "/m/lists" to "/m/rock/a.ogg", common is 1: one "../", then "rock/", then the name.
  for (std::size_t i = common; i < from.size(); ++i) named_.append("../");
  for (std::size_t i = common; i < to.size(); ++i) named_.append(to[i]).append("/");
  named_.append(name);
  return named_;
}

}  // namespace tunevine
