#pragma once

#include "platform/batch_file_work.h"
#include "platform/qt/qt_trash.h"
#include "platform/qt/ui_thread_dialogs.h"

namespace tunevine {

// The window's file work: the batch with the desktop trash, its questions and error report
// in the window's boxes, asked on the user-interface thread also when the batch runs on a
// worker. Make it on the user-interface thread.
class TQtFileWork : public IFileWork {
 public:
  explicit TQtFileWork(IDialogs& windowDialogs)
      : dialogs_(windowDialogs), work_(dialogs_, trash_) {}

  TTransferReport run(const TFileRequest& request, ITransferProgress& progress) override {
    return work_.run(request, progress);
  }

 private:
  TUiThreadDialogs dialogs_;
  TQtTrash trash_;
  TBatchFileWork work_;
};

}  // namespace tunevine
