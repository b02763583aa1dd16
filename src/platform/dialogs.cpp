/*
 * Decides what closing a box without a button means, and fills in caption, icon and buttons for
 * the common boxes before passing them to IDialogs. Only the question returns its answer; the
 * others have a single OK button, so theirs is dropped.
 */
#include "platform/dialogs.h"

#include <algorithm>

namespace tunevine {

std::optional<TButton> escapeButtonOf(const TMessageBox& box) {
  const auto& buttons = box.buttons;
  // Cancel counts wherever it stands: yes, no, cancel gives Cancel, while yes, no gives nothing.
  if (std::find(buttons.begin(), buttons.end(), TButton::cancel) != buttons.end()) {
    return TButton::cancel;
  }
  if (buttons.size() == 1 && buttons.front() == TButton::ok) return TButton::ok;
  return std::nullopt;
}

TButton askQuestion(IDialogs& dialogs, const std::string& text, std::vector<TButton> buttons) {
  return dialogs.messageBox(
      {"Notification", text, TBoxIcon::question, std::move(buttons), TButton::no});
}

void showErrorBox(IDialogs& dialogs, const std::string& text) {
  dialogs.messageBox({"Error", text, TBoxIcon::error, {TButton::ok}, TButton::ok});
}

void showErrorReport(IDialogs& dialogs, const std::string& summary,
                     std::vector<std::string> items) {
  dialogs.messageBox(
      {"Error", summary, TBoxIcon::error, {TButton::ok}, TButton::ok, std::move(items)});
}

void showInformationBox(IDialogs& dialogs, const std::string& caption, const std::string& text) {
  dialogs.messageBox({caption, text, TBoxIcon::information, {TButton::ok}, TButton::ok});
}

}  // namespace tunevine
