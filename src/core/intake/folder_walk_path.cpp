#include "core/intake/folder_walk_path.h"

#include <fcntl.h>
#include <limits.h>
#include <unistd.h>

#include <cerrno>
#include <memory>
#include <vector>

#include "core/app/current_folder.h"
#include "core/app/system_error.h"

namespace tunevine {

namespace {

constexpr std::string_view kEnterAction = "Cannot enter folder";

std::string hereOrFail() {
  std::optional<std::string> here = currentFolder();
  if (!here) throwFileError("Cannot read the current folder", ".", errno);
  return std::move(*here);
}

// Where a long path may be cut into pieces that chdir takes one after another.
std::vector<std::string> piecesOf(const std::string& path) {
  constexpr std::size_t kPiece = PATH_MAX / 2;
  std::vector<std::string> pieces;
  std::size_t start = 0;
  while (start < path.size()) {
    std::size_t end = path.size();
    if (end - start > kPiece) {
      end = path.rfind('/', start + kPiece);
      if (end == std::string::npos || end <= start) {
        end = path.find('/', start + 1);  // a single name longer than a piece
        if (end == std::string::npos) end = path.size();
      }
    }
    std::string piece = path.substr(start, end - start);
    if (start > 0 && !piece.empty() && piece.front() == '/') piece.erase(0, 1);
    if (!piece.empty()) pieces.push_back(std::move(piece));
    start = end;
  }
  return pieces;
}

}  // namespace

std::string_view extensionOf(std::string_view name) {
  const auto dot = name.rfind('.');
  return dot == std::string_view::npos ? std::string_view() : name.substr(dot);
}

std::string logicalFolderPath(std::string_view folder) {
  if (folder.empty()) throwFileError(kEnterAction, folder, ENOENT);
  std::string whole =
      folder.front() == '/' ? std::string(folder) : hereOrFail() + "/" + std::string(folder);
  std::vector<std::string_view> parts;
  std::string_view rest = whole;
  while (!rest.empty()) {
    const auto slash = rest.find('/');
    const std::string_view part = rest.substr(0, slash);
    rest = slash == std::string_view::npos ? std::string_view() : rest.substr(slash + 1);
    if (part.empty() || part == ".") continue;
    if (part == "..") {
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

void changeCurrentFolder(const std::string& path) {
  if (::chdir(path.c_str()) == 0) return;
  if (errno != ENAMETOOLONG) throwFileError(kEnterAction, path, errno);

  const int here = ::open(".", O_PATH | O_DIRECTORY | O_CLOEXEC);
  if (here < 0) throwFileError(kEnterAction, path, errno);
  for (const std::string& piece : piecesOf(path)) {
    if (::chdir(piece.c_str()) != 0) {
      const int error = errno;
      (void)::fchdir(here);
      ::close(here);
      throwFileError(kEnterAction, path, error);
    }
  }
  ::close(here);
}

}  // namespace tunevine
