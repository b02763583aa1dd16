/*
 * Every question takes the same path: it is recorded, the watcher sees it, one answer leaves the
 * front of the queue, and the type held in that answer is matched against what the question can
 * return. An answer that does not fit is used up all the same, so later questions still meet the
 * answers queued for them. The watcher runs before the queue is read, so it can still add the
 * answer with then().
 */
#include "platform/scripted/scripted_dialogs.h"

#include <algorithm>

namespace tunevine {

TScriptedDialogs& TScriptedDialogs::then(TAnswer answer) {
  answers_.push_back(std::move(answer));
  return *this;
}

// An empty result means the script ran out, which is already noted here, so callers return their
// cancelled result without adding a second line.
std::optional<TScriptedDialogs::TAnswer> TScriptedDialogs::next(const char* what) {
  if (answers_.empty()) {
    unexpected_.push_back(std::string("no answer left for ") + what);
    return std::nullopt;
  }
  TAnswer answer = std::move(answers_.front());
  answers_.pop_front();
  return answer;
}

void TScriptedDialogs::record(TAsked asked) {
  asked_.push_back(std::move(asked));
  // The watcher gets a reference into asked_, which holds only until another question is recorded
  // or clearRecord() runs; copy what is needed for longer.
  if (watcher_) watcher_(asked_.back());
}

TButton TScriptedDialogs::messageBox(const TMessageBox& box) {
  record({TKind::messageBox, box, {}, {}});
  // Out of script, the box is closed without a button where it can be, else answered with
  // its default button; either way the test fails on unexpected().
  const TButton escape = escapeButtonOf(box).value_or(box.defaultButton);
  const auto answer = next("message box");
  if (!answer) return escape;
  const TButton* button = std::get_if<TButton>(&*answer);
  // A button the box does not show is refused like an answer of another type. TCancel holds no
  // button, so it ends here too.
  if (!button || std::find(box.buttons.begin(), box.buttons.end(), *button) == box.buttons.end()) {
    unexpected_.push_back("answer does not fit the box \"" + box.text + "\"");
    return escape;
  }
  return *button;
}

std::vector<std::string> TScriptedDialogs::openFiles(const TFileDialogSettings& settings) {
  record({TKind::openFiles, {}, settings, {}});
  const auto answer = next("open dialog");
  if (!answer || std::holds_alternative<TCancel>(*answer)) return {};
  if (const auto* names = std::get_if<std::vector<std::string>>(&*answer)) {
    // Only two or more names break the single-file rule; an empty list passes and looks like a
    // cancel to the caller.
    if (!settings.multiSelect && names->size() > 1) {
      unexpected_.push_back("several names for a single-file open dialog");
      return {};
    }
    return *names;
  }
  unexpected_.push_back("answer does not fit an open dialog");
  return {};
}

std::optional<std::string> TScriptedDialogs::saveFile(const TFileDialogSettings& settings) {
  record({TKind::saveFile, {}, settings, {}});
  const auto answer = next("save dialog");
  if (!answer || std::holds_alternative<TCancel>(*answer)) return std::nullopt;
  if (const auto* name = std::get_if<std::string>(&*answer)) return *name;
  // Only this kind of answer writes the check box; a plain name leaves it as the caller set it.
  if (const auto* both = std::get_if<TNameAndCheck>(&*answer)) {
    if (!settings.checkBox) {
      unexpected_.push_back("a check box set in a save dialog that has none");
      return std::nullopt;
    }
    *settings.checkBox = both->checked;
    return both->name;
  }
  unexpected_.push_back("answer does not fit a save dialog");
  return std::nullopt;
}

std::optional<std::string> TScriptedDialogs::selectfolder(const std::string& title) {
  record({TKind::selectfolder, {}, {}, title});
  const auto answer = next("folder dialog");
  if (!answer || std::holds_alternative<TCancel>(*answer)) return std::nullopt;
  if (const auto* name = std::get_if<std::string>(&*answer)) return *name;
  unexpected_.push_back("answer does not fit a folder dialog");
  return std::nullopt;
}

std::optional<std::size_t> TScriptedDialogs::chooseItem(const TItemChoice& choice) {
  record({TKind::chooseItem, {}, {}, choice.caption, choice});
  const auto answer = next("choice");
  if (!answer || std::holds_alternative<TCancel>(*answer)) return std::nullopt;
  if (const auto* pick = std::get_if<TPick>(&*answer)) {
    const auto at = std::find(choice.items.begin(), choice.items.end(), pick->item);
    // The first entry with the text wins: picking "b" from "a", "b", "b" gives 1.
    if (at != choice.items.end()) return static_cast<std::size_t>(at - choice.items.begin());
    unexpected_.push_back("\"" + pick->item + "\" is no entry of the choice \"" + choice.caption +
                          "\"");
    return std::nullopt;
  }
  unexpected_.push_back("answer does not fit a choice");
  return std::nullopt;
}

std::vector<std::string> TScriptedDialogs::boxTexts() const {
  std::vector<std::string> texts;
  for (const TAsked& a : asked_) {
    if (a.kind != TKind::messageBox) continue;
    std::string text = a.box.text;
    // This break ends the text and each item brings its own, so "Delete?" with items a and b
    // becomes "Delete?\n\na\nb".
    if (!a.box.items.empty()) text += '\n';
    for (const std::string& item : a.box.items) text += '\n' + item;
    texts.push_back(std::move(text));
  }
  return texts;
}

// Queued answers and the watcher stay, so a test can clear between steps and go on with its
// script.
void TScriptedDialogs::clearRecord() {
  asked_.clear();
  unexpected_.clear();
}

}  // namespace tunevine
