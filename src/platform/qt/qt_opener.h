#pragma once

#include "platform/opener.h"

namespace tunevine {

// Opens a path with the desktop's associated program (xdg-open on Linux, started
// detached). A bare name is looked for in the process's current folder.
class TQtOpener : public IOpener {
 public:
  void executefile(const std::string& path) override;
};

}  // namespace tunevine
