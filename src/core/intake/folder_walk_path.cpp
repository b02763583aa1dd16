/*
 * Works on the text of paths: apart from fetching the current folder for a relative one, nothing
 * here looks at the disk. logicalFolderPath gives an absolute path with no trailing slash except
 * for the root, and logicalParentOf relies on that form.
 */
#include "core/intake/folder_walk_path.h"

#include <cerrno>
#include <vector>

#include "core/app/system_error.h"
#include "core/files/current_folder.h"

namespace tunevine {

namespace {

constexpr std::string_view kEnterAction = "Cannot enter folder";

std::string hereOrFail() {
  std::optional<std::string> here = currentFolder();
  if (!here) throwFileError("Cannot read the current folder", ".", errno);
  return std::move(*here);
}

}  // namespace

std::string_view extensionOf(std::string_view name) {
  // "a.tar.gz" gives ".gz", and a name whose only dot comes first, such as ".zip", is all
  // extension.
  const auto dot = name.rfind('.');
  return dot == std::string_view::npos ? std::string_view() : name.substr(dot);
}

std::string logicalFolderPath(std::string_view folder) {
  if (folder.empty()) throwFileError(kEnterAction, folder, ENOENT);
  std::string whole =
      folder.front() == '/' ? std::string(folder) : hereOrFail() + "/" + std::string(folder);
  // The parts are views into whole, which must stay unchanged until result is built.
  // "/a/./b//../c/" leaves a and c, so the result is "/a/c".
  std::vector<std::string_view> parts;
  std::string_view rest = whole;
  while (!rest.empty()) {
    const auto slash = rest.find('/');
    const std::string_view part = rest.substr(0, slash);
    rest = slash == std::string_view::npos ? std::string_view() : rest.substr(slash + 1);
    if (part.empty() || part == ".") continue;
    if (part == "..") {
      // At the root there is nothing to take away, so "/../a" gives "/a".
      if (!parts.empty()) parts.pop_back();
      continue;
    }
    parts.push_back(part);
  }
  if (parts.empty()) return "/";
  std::string result;
  for (std::string_view part : parts) result.append("/").append(part);
  return result;
}

std::string logicalParentOf(std::string_view folder) {
  const auto slash = folder.rfind('/');
  if (slash == std::string_view::npos || slash == 0) return "/";
  return std::string(folder.substr(0, slash));
}

}  // namespace tunevine
