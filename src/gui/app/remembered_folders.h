#pragma once

#include <map>
#include <string>
#include <string_view>

#include "platform/dialogs.h"

namespace tunevine {

class TWindowSettings;

// The window's dialogs as the user meets them: each file or folder dialog opens where the
// same dialog was left last time, in this run or (with settings) an earlier one. The
// dialogs are told apart by what they show: the list dialogs (open and save), the audio
// files dialog, and the folder browser of each command that asks for a folder. A caller's
// own start folder or name wins; everything else passes through unchanged.
class TRememberedFolders : public IDialogs {
 public:
  explicit TRememberedFolders(IDialogs& dialogs) : dialogs_(dialogs) {}

  void setSettings(TWindowSettings* settings) { settings_ = settings; }
  // The handler running now, which tells one command's folder browser from another's.
  void setCommand(std::string_view handler) { command_ = handler; }

  // The folder the dialog of this key was left in; empty when none.
  std::string folder(const std::string& key) const;

  TButton messageBox(const TMessageBox& box) override { return dialogs_.messageBox(box); }
  std::vector<std::string> openFiles(const TFileDialogSettings& settings) override;
  std::optional<std::string> saveFile(const TFileDialogSettings& settings) override;
  std::optional<std::string> selectfolder(const std::string& title) override;
  std::optional<std::size_t> chooseItem(const TItemChoice& choice) override {
    return dialogs_.chooseItem(choice);
  }

  static constexpr const char* kOpenList = "openList";
  static constexpr const char* kSaveList = "saveList";
  static constexpr const char* kAddAudio = "addAudio";

 private:
  void remember(const std::string& key, const std::string& folder);
  std::string openKey(const TFileDialogSettings& settings) const;

  IDialogs& dialogs_;
  TWindowSettings* settings_ = nullptr;
  std::string command_;
  std::map<std::string, std::string> folders_;
};

}  // namespace tunevine
