#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tunevine {

// The Path value of a freedesktop.org .trashinfo file: the path's bytes, each one other
// than a letter, a digit, "-", ".", "_", "~" or "/" written as %XX, which is how file
// managers read it back.
std::string trashInfoPathValue(std::string_view path);

// Some Qt versions write the Path value unescaped, so that a file whose name holds "%"
// cannot be restored (and "%20" in a name comes back as a blank). Given the text of a
// .trashinfo file and the trashed file's absolute path: the text with that path escaped
// when it stands there unescaped, otherwise nothing.
std::optional<std::string> escapedTrashInfo(std::string_view info, std::string_view path);

}  // namespace tunevine
