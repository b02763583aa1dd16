#pragma once

#include <string>

namespace tunevine {

// Hands a path to the desktop, which opens it with the program associated with it. The
// call returns at once; the program neither waits for nor reads the outcome, and shows
// nothing itself when the desktop cannot open the path.
class IOpener {
 public:
  virtual ~IOpener() = default;
  virtual void executefile(const std::string& path) = 0;
};

}  // namespace tunevine
