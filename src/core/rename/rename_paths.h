#pragma once

#include <sys/types.h>

#include <compare>
#include <cstddef>
#include <ctime>
#include <optional>
#include <string>
#include <string_view>

namespace tunevine {

// The parts of a Location the rename tool works with: everything before the last '/', and
// after it.
std::string_view folderPartOf(std::string_view path);
std::string_view namePartOf(std::string_view path);
// Where the extension's dot is in a name, npos for none (a name that starts with its only
// dot, ".hidden", has none).
std::size_t extensionDotOf(std::string_view name);
// A stream's row (http://...) names no file to rename.
bool isUrlLocation(std::string_view location);

// One file on one device, whatever names lead to it.
struct TFileIdentity {
  dev_t dev = 0;
  ino_t ino = 0;
  friend auto operator<=>(const TFileIdentity&, const TFileIdentity&) = default;
};

struct TFileIdentityHash {
  std::size_t operator()(const TFileIdentity& id) const noexcept {
    return static_cast<std::size_t>(id.ino) * 0x9E3779B97F4A7C15ULL ^
           static_cast<std::size_t>(id.dev);
  }
};

// What a renamed file's undo checks: the file, its size and its modification time.
struct TFileState {
  TFileIdentity identity;
  off_t size = 0;
  timespec modified{};
};

// The file a name holds, as lstat sees it (a link is the link): none when nothing is there.
std::optional<TFileIdentity> fileIdentityAt(const std::string& path);
// The same with its size and time, for a row's file the tool may rename: an ordinary file
// or a link to one.
std::optional<TFileState> renameableFileAt(const std::string& path);
// The same for a name in the folder open as folderFd.
std::optional<TFileState> renameableFileAt(int folderFd, const char* name);

}  // namespace tunevine
