#pragma once

#include "platform/trash.h"

namespace tunevine {

// The desktop trash by the freedesktop.org trash specification, as Qt keeps it: a file on
// the home file system goes to $XDG_DATA_HOME/Trash, a file on another mount to that
// mount's .Trash/$uid or .Trash-$uid, each with a .trashinfo file that file managers
// restore from. A file whose mount has no usable trash is refused rather than copied.
// Safe to call from a worker thread.
class TQtTrash : public ITrash {
 public:
  std::optional<std::string> moveToTrash(const std::string& path) override;
};

}  // namespace tunevine
