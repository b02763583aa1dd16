#pragma once

#include <string>
#include <string_view>

namespace tunevine {

// What a new file name typed over a row's caption amounts to. Only a name of one path
// part is taken, so that a rename never leaves the file's folder.
enum class TNewName { ok, unchanged, empty, dot, dotDot, slash, nul };

TNewName checkNewName(std::string_view oldName, std::string_view newName);

// The text shown when the name is refused, naming the reason, e.g.
// Cannot rename "a.mp3" to "x/y.mp3": a file name cannot hold "/".
std::string newNameRefusal(TNewName verdict, std::string_view oldName, std::string_view newName);

}  // namespace tunevine
