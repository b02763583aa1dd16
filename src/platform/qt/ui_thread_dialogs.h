#pragma once

#include <QObject>
#include <QThread>

#include "platform/dialogs.h"

namespace tunevine {

// Brings every box and dialog to the user-interface thread, so that work running on a
// worker thread can ask the user: the worker waits until the answer is there. Called on
// the user-interface thread itself it asks at once.
//
// Make it on the user-interface thread. While a worker may ask, that thread must keep
// handling events (a progress window's loop does); blocking it on the worker would never
// end.
class TUiThreadDialogs : public IDialogs {
 public:
  explicit TUiThreadDialogs(IDialogs& dialogs) : dialogs_(dialogs) {}

  TButton messageBox(const TMessageBox& box) override;
  std::vector<std::string> openFiles(const TFileDialogSettings& settings) override;
  std::optional<std::string> saveFile(const TFileDialogSettings& settings) override;
  std::optional<std::string> selectfolder(const std::string& title) override;

 private:
  template <typename TAsk>
  auto onUiThread(TAsk ask) -> decltype(ask()) {
    if (QThread::currentThread() == uiThread_.thread()) return ask();
    decltype(ask()) answer{};
    QMetaObject::invokeMethod(
        &uiThread_, [&answer, &ask] { answer = ask(); }, Qt::BlockingQueuedConnection);
    return answer;
  }

  IDialogs& dialogs_;
  QObject uiThread_;  // lives on the thread that made this object
};

}  // namespace tunevine
