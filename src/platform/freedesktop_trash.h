#pragma once

#include "platform/trash.h"

namespace tunevine {

// The desktop trash as freedesktop.org lays it out, which file managers show and restore
// from. A file on the home file system goes to $XDG_DATA_HOME/Trash (by default
// ~/.local/share/Trash), made with its parents when missing; a file on another mount goes
// to that mount's .Trash/$uid where an administrator set .Trash up for it, otherwise to its
// .Trash-$uid. Each file gets a .trashinfo record of its path, byte for byte. Where no
// such trash can take the file it is refused with the reason; it is never put anywhere
// else. Works on the path's bytes, never on the current folder (but for a relative path),
// and is safe to call from a worker thread.
class TFreedesktopTrash : public ITrash {
 public:
  std::optional<std::string> moveToTrash(const std::string& path) override;
};

}  // namespace tunevine
