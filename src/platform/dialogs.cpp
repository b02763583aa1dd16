#include "platform/dialogs.h"

namespace tunevine {

TButton askQuestion(IDialogs& dialogs, const std::string& text, std::vector<TButton> buttons) {
  return dialogs.messageBox(
      {"Notification", text, TBoxIcon::question, std::move(buttons), TButton::no});
}

void showErrorBox(IDialogs& dialogs, const std::string& text) {
  dialogs.messageBox({"Error", text, TBoxIcon::error, {TButton::ok}, TButton::ok});
}

}  // namespace tunevine
