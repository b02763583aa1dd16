#pragma once

#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "platform/dialogs.h"
#include "platform/opener.h"

namespace tunevine {

// Answers the program's boxes and dialogs from a script, in order, and records what was
// asked, so that tests drive the real window without a modal loop. A box or dialog that
// the script did not expect (none left, or an answer of the wrong kind) is answered by
// cancelling and noted in unexpected(), which a test checks at its end.
class TScriptedDialogs : public IDialogs {
 public:
  struct TCancel {};
  // A save dialog's name with its check box set as given.
  struct TNameAndCheck {
    std::string name;
    bool checked = false;
  };
  // The entry of a choice picked, by its text.
  struct TPick {
    std::string item;
  };
  using TAnswer =
      std::variant<TButton, std::vector<std::string>, std::string, TCancel, TNameAndCheck, TPick>;

  enum class TKind { messageBox, openFiles, saveFile, selectfolder, chooseItem };
  struct TAsked {
    TKind kind;
    TMessageBox box;               // messageBox
    TFileDialogSettings settings;  // openFiles, saveFile
    std::string title;             // selectfolder
    TItemChoice choice = {};       // chooseItem
  };

  // A button for a box; a list of names for an open dialog; a name for a save or folder
  // dialog; an entry for a choice; TCancel for any dialog.
  TScriptedDialogs& then(TAnswer answer);

  TButton messageBox(const TMessageBox& box) override;
  std::vector<std::string> openFiles(const TFileDialogSettings& settings) override;
  std::optional<std::string> saveFile(const TFileDialogSettings& settings) override;
  std::optional<std::string> selectfolder(const std::string& title) override;
  std::optional<std::size_t> chooseItem(const TItemChoice& choice) override;

  // Called at each box or dialog as it is asked, before it is answered: lets a test see
  // what the program shows meanwhile (the main window disabled, say).
  void whenAsked(std::function<void(const TAsked&)> watcher) { watcher_ = std::move(watcher); }

  const std::vector<TAsked>& asked() const { return asked_; }
  // The texts of the message boxes asked, in order; a box's list follows its text after an
  // empty line, one item a line.
  std::vector<std::string> boxTexts() const;
  std::size_t answersLeft() const { return answers_.size(); }
  const std::vector<std::string>& unexpected() const { return unexpected_; }
  void clearRecord();

 private:
  std::optional<TAnswer> next(const char* what);
  void record(TAsked asked);

  std::deque<TAnswer> answers_;
  std::vector<TAsked> asked_;
  std::vector<std::string> unexpected_;
  std::function<void(const TAsked&)> watcher_;
};

// Records the paths handed to the desktop instead of opening them; after failWith, every
// path fails with that reason, as a desktop without a working opener would.
class TRecordingOpener : public IOpener {
 public:
  void executefile(const std::string& path) override {
    opened_.push_back(path);
    if (!failure_.empty()) reportFailure(path, failure_);
  }
  const std::vector<std::string>& opened() const { return opened_; }
  void clear() { opened_.clear(); }
  void failWith(std::string reason) { failure_ = std::move(reason); }

 private:
  std::vector<std::string> opened_;
  std::string failure_;
};

}  // namespace tunevine
