/*
 * Works out what a symbolic link must hold after a move to another folder, and creates links, if
 * asked over an existing file. A relative text is rebuilt by resolving the folder it points into
 * and the new folder to real paths, then writing the way between the two.
 */
#include "core/fileops/link_move.h"

#include <limits.h>
#include <stdio.h>
#include <stdlib.h>
#include <unistd.h>

#include <cerrno>
#include <memory>
#include <random>
#include <string_view>
#include <vector>

#include "core/files/path_style.h"

namespace tunevine {

namespace {

std::optional<std::string> realFolder(const std::string& path) {
  // realpath allocates its result with malloc, so free has to release it.
  std::unique_ptr<char, decltype(&::free)> real(::realpath(path.c_str(), nullptr), &::free);
  if (!real) return std::nullopt;
  return std::string(real.get());
}

std::vector<std::string_view> partsOf(std::string_view path) {
  std::vector<std::string_view> parts;
  std::size_t at = 0;
  while (at < path.size()) {
    const std::size_t end = std::min(path.find('/', at), path.size());
    // Empty parts from a leading or doubled slash are dropped: "/a//b" gives a and b.
    if (end > at) parts.push_back(path.substr(at, end - at));
    at = end + 1;
  }
  return parts;
}

// The way from one real absolute folder to another, e.g. "../b/c"; "." for the same one.
std::string relativeWay(const std::string& from, const std::string& to) {
  const auto fromParts = partsOf(from);
  const auto toParts = partsOf(to);
  std::size_t common = 0;
  while (common < fromParts.size() && common < toParts.size() &&
         fromParts[common] == toParts[common]) {
    ++common;
  }
  std::string way;
  // One ".." for each folder below the common part: from /m/a/b to /m/c only m is shared, which
  // gives "../.." here and "../../c" after the next loop.
  for (std::size_t i = common; i < fromParts.size(); ++i) way += way.empty() ? ".." : "/..";
  for (std::size_t i = common; i < toParts.size(); ++i) {
    if (!way.empty()) way += '/';
    way += toParts[i];
  }
  return way.empty() ? "." : way;
}

std::optional<std::string> linkText(const std::string& link) {
  std::vector<char> buffer(PATH_MAX);
  for (;;) {
    const ssize_t size = ::readlink(link.c_str(), buffer.data(), buffer.size());
    if (size < 0) return std::nullopt;
    // readlink does not say when it cut the text, so a completely filled buffer counts as too
    // small and is doubled.
    if (static_cast<std::size_t>(size) < buffer.size()) {
      return std::string(buffer.data(), static_cast<std::size_t>(size));
    }
    buffer.resize(buffer.size() * 2);
  }
}

}  // namespace

std::optional<std::string> movedLinkText(const std::string& link, const std::string& newFolder) {
  const std::optional<std::string> text = linkText(link);
  if (!text || text->empty() || text->front() == '/') return text;
  // The last part stays as it is (it may be a link itself); the folders before it are
  // taken as the system takes them, from the link's own real folder.
  const std::string folder = folderOf(kNativePathStyle, link);
  const std::optional<std::string> linkFolder = realFolder(folder.empty() ? "." : folder);
  if (!linkFolder) return std::nullopt;
  const std::string_view textFolder = folderWithSeparatorOf(kNativePathStyle, *text);
  const std::optional<std::string> pointsInto =
      textFolder.empty() ? linkFolder : realFolder(*linkFolder + "/" + std::string(textFolder));
  const std::optional<std::string> newReal = realFolder(newFolder);
  if (!pointsInto || !newReal) return std::nullopt;
  const std::string way = relativeWay(*newReal, *pointsInto);
  const std::string_view name = namePartOf(kNativePathStyle, *text);
  // A link in /m/a holding "../b/s.mp3" and moved to /m/c/d gets "../../b/s.mp3", when no folder
  // on the way is a link.
  return way == "." ? std::string(name) : way + "/" + std::string(name);
}

int placeLink(const std::string& text, const std::string& path, bool replace) {
  if (!replace) return ::symlink(text.c_str(), path.c_str()) == 0 ? 0 : errno;
  thread_local std::mt19937 random{std::random_device{}()};
  const std::string folder = folderOf(kNativePathStyle, path);
  for (int attempt = 0; attempt < 100; ++attempt) {
    // The hidden link is made in the target's own folder because rename cannot cross file systems.
    const std::string hidden =
        joinPath(kNativePathStyle, folder, ".tunevine-link-" + std::to_string(random()));
    if (::symlink(text.c_str(), hidden.c_str()) != 0) {
      if (errno == EEXIST) continue;
      return errno;
    }
    if (::rename(hidden.c_str(), path.c_str()) == 0) return 0;
    // Saved before the cleanup, which may change errno.
    const int error = errno;
    ::unlink(hidden.c_str());
    return error;
  }
  return EEXIST;
}

}  // namespace tunevine
