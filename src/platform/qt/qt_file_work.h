#pragma once

#include "platform/batch_file_work.h"
#include "platform/freedesktop_trash.h"

namespace tunevine {

// The window's file work: the batch with the desktop trash, its questions and error report
// in the window's boxes. Run it as a job (fileWorkJob) on the window's runner: the runner
// brings the boxes to the user-interface thread.
class TQtFileWork : public TBatchFileWork {
 public:
  explicit TQtFileWork(IDialogs& windowDialogs) : TBatchFileWork(windowDialogs, trash_) {}

 private:
  TFreedesktopTrash trash_;
};

}  // namespace tunevine
