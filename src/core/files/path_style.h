#pragma once

#include <string>
#include <string_view>

namespace tunevine {

// How a path text is read: where its name part starts, what joins a folder and a name,
// and when it is absolute. posix is what this machine uses; windows reads paths written
// on a Windows machine ("D:\lists\my.m3u") by their own rules.
enum class PathStyle { posix, windows };

inline constexpr PathStyle kNativePathStyle = PathStyle::posix;

char separatorOf(PathStyle style);

// posix: begins with "/"; windows: the second character is ":".
bool isAbsolutePath(PathStyle style, std::string_view path);

// The text after the last separator (windows: the last "\" or ":"), or the whole path.
std::string_view namePartOf(PathStyle style, std::string_view path);

// The text up to and including the last separator (windows: "\" or ":"); empty if none.
std::string_view folderWithSeparatorOf(PathStyle style, std::string_view path);

// The folder of a path without its final separator; a root keeps its separator.
std::string folderOf(PathStyle style, std::string_view path);

// Folder and name joined by one separator; none is added when the folder already ends
// with one (or is empty).
std::string joinPath(PathStyle style, std::string_view folder, std::string_view name);

// The caption a list file's path line gives its row: the text after the last separator
// among all but the line's final character, or the whole line. Only the separator counts
// here (not ":"), and a final separator stays in the caption.
std::string_view captionOfPathLine(PathStyle style, std::string_view pathLine);

// Whether a list line or Location names a stream or other resource by URL: it begins with
// a scheme (a letter, then letters, digits, "+", "-" or ".") and "://". Such a text is no
// path of this machine: it is kept as it stands, never completed with a folder and never
// looked for on the disk. A one-letter scheme is a drive letter ("C://music" on Windows),
// so a scheme needs two characters at least.
bool isStreamLocation(std::string_view text);

}  // namespace tunevine
