#pragma once

#include <sys/types.h>

#include <QObject>
#include <QTimer>
#include <string>
#include <vector>

#include "platform/opener.h"

namespace tunevine {

// Opens a path with the desktop's associated program through xdg-open, found on PATH. A bare
// name is looked for in the process's current folder. xdg-open is started on its own and not
// waited for; what it writes to its error output is kept in memory, and when it ends without
// success that text (or its exit status) is the reason told to the failure report. A missing
// xdg-open is told at once.
class TQtOpener : public QObject, public IOpener {
 public:
  // launcher: the program to run; empty for "xdg-open" on PATH.
  explicit TQtOpener(std::string launcher = {});
  ~TQtOpener() override;

  void executefile(const std::string& path) override;

  // How many started openers have not ended yet.
  std::size_t running() const { return running_.size(); }

 private:
  struct TRunning {
    pid_t pid;
    int errorOutput;  // a memory file xdg-open writes its error output into
    std::string path;
  };
  void reap();

  std::string launcher_;
  std::vector<TRunning> running_;
  QTimer reaper_;
};

}  // namespace tunevine
