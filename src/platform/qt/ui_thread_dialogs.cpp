/*
 * Forwards each dialog call to the wrapped dialogs through onUiThread. The lambdas can capture the
 * arguments by reference because the calling thread does not go on until the answer has been
 * written.
 */
#include "platform/qt/ui_thread_dialogs.h"

namespace tunevine {

TButton TUiThreadDialogs::messageBox(const TMessageBox& box) {
  return onUiThread([&] { return dialogs_.messageBox(box); });
}

std::vector<std::string> TUiThreadDialogs::openFiles(const TFileDialogSettings& settings) {
  return onUiThread([&] { return dialogs_.openFiles(settings); });
}

std::optional<std::string> TUiThreadDialogs::saveFile(const TFileDialogSettings& settings) {
  return onUiThread([&] { return dialogs_.saveFile(settings); });
}

std::optional<std::string> TUiThreadDialogs::selectfolder(const std::string& title) {
  return onUiThread([&] { return dialogs_.selectfolder(title); });
}

}  // namespace tunevine
