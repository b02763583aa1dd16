/*
 * Cuts and joins path texts by the rules of the given style, without touching the disk. Name and
 * folder parts come from the same search for the last break, so the folder with its separator
 * followed by the name gives the whole path back.
 */
#include "core/files/path_style.h"

namespace tunevine {

namespace {

std::string_view::size_type lastNameBreak(PathStyle style, std::string_view path) {
  return style == PathStyle::windows ? path.find_last_of("\\:") : path.rfind('/');
}

}  // namespace

char separatorOf(PathStyle style) {
  return style == PathStyle::windows ? '\\' : '/';
}

bool isAbsolutePath(PathStyle style, std::string_view path) {
  if (style == PathStyle::windows) return path.size() >= 2 && path[1] == ':';
  return !path.empty() && path[0] == '/';
}

std::string_view namePartOf(PathStyle style, std::string_view path) {
  const auto at = lastNameBreak(style, path);
  return at == std::string_view::npos ? path : path.substr(at + 1);
}

std::string_view folderWithSeparatorOf(PathStyle style, std::string_view path) {
  const auto at = lastNameBreak(style, path);
  return at == std::string_view::npos ? std::string_view() : path.substr(0, at + 1);
}

std::string folderOf(PathStyle style, std::string_view path) {
  std::string_view folder = folderWithSeparatorOf(style, path);
  const char separator = separatorOf(style);
  // A root must keep its separator, or "/" would become empty and "C:\" would become "C:". Windows
  // "C:\music\a.mp3" has the folder "C:\music\", which is longer than 3 characters and loses its
  // last one.
  const bool isRoot =
      style == PathStyle::windows
          ? (folder == "\\" || (folder.size() <= 3 && folder.size() >= 2 && folder[1] == ':'))
          : folder == "/";
  if (!isRoot && !folder.empty() && folder.back() == separator) folder.remove_suffix(1);
  return std::string(folder);
}

std::string joinPath(PathStyle style, std::string_view folder, std::string_view name) {
  std::string joined(folder);
  if (!joined.empty() && joined.back() != separatorOf(style)) joined += separatorOf(style);
  joined += name;
  return joined;
}

std::string_view captionOfPathLine(PathStyle style, std::string_view pathLine) {
  if (pathLine.empty()) return pathLine;
  // Leaving the final character out of the search makes "/music/rock/" give "rock/" instead of an
  // empty caption.
  const auto at = pathLine.substr(0, pathLine.size() - 1).rfind(separatorOf(style));
  return at == std::string_view::npos ? pathLine : pathLine.substr(at + 1);
}

bool isStreamLocation(std::string_view text) {
  const auto isLetter = [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); };
  const auto isSchemeChar = [&](char c) {
    return isLetter(c) || (c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.';
  };
  if (text.empty() || !isLetter(text[0])) return false;
  std::size_t end = 1;
  while (end < text.size() && isSchemeChar(text[end])) ++end;
  return end >= 2 && text.substr(end).starts_with("://");
}

}  // namespace tunevine
