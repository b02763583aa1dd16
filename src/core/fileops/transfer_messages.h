#pragma once

#include <string>
#include <string_view>

namespace tunevine {

// "Cannot read "/music/a.mp3"" and the like: the words of a failure, naming its files.
std::string quotedPath(std::string_view path);

// The failure's words, then the system's reason: Cannot read "/music/a.mp3". Permission denied
std::string failureMessage(std::string_view what, int errorNumber);

// The reason a source that is no ordinary file is refused: "Is a directory" for a folder.
std::string notOrdinaryFileMessage(std::string_view what, unsigned mode);

}  // namespace tunevine
