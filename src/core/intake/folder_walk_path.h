#pragma once

#include <string>
#include <string_view>

namespace tunevine {

// The extension of a name: the text from its last dot on, dot included; empty without a dot.
std::string_view extensionOf(std::string_view name);

// True for ".mp3", ".wma" and ".wav" exactly, case for case.
bool isAudioExtension(std::string_view extension);

// The folder path the walk starts from: a relative path is taken from the current folder,
// then "." components and repeated or trailing slashes go, and ".." takes the component
// before it away (as a shell's logical "cd" does, so a symlinked folder keeps its name).
// Throws TSystemError for an empty path or when the current folder cannot be had.
std::string logicalFolderPath(std::string_view folder);

// The path without its last component; the root is its own parent. Takes a path as
// logicalFolderPath gives it.
std::string logicalParentOf(std::string_view folder);

}  // namespace tunevine
