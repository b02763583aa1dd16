#pragma once

#include <optional>
#include <string>

namespace tunevine {

// The process's current folder as the system reports it; nothing when it cannot say (the
// folder was removed, say).
std::optional<std::string> currentFolder();

// A name given on a command line, made absolute as a file dialog would give it: a relative
// name is joined to the current folder (and left as it is when that cannot be told).
std::string absoluteFromCurrentFolder(const std::string& name);

// Puts the process's current folder back where it was when this was made, on every way out
// of a scope: for callers of the folder walk, which moves it.
class TCurrentFolderKeeper {
 public:
  TCurrentFolderKeeper();
  ~TCurrentFolderKeeper();
  TCurrentFolderKeeper(const TCurrentFolderKeeper&) = delete;
  TCurrentFolderKeeper& operator=(const TCurrentFolderKeeper&) = delete;

 private:
  int fd_;
};

}  // namespace tunevine
