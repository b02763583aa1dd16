/*
 * Wraps the file and folder dialogs so that each starts where the user last chose something of the
 * same kind. A key names the kind: folder() looks up the start before the dialog, and remember()
 * stores the result after it, in memory and in any settings.
 */
#include "gui/app/remembered_folders.h"

#include "core/files/path_style.h"
#include "gui/app/window_settings.h"

namespace tunevine {

std::string TRememberedFolders::folder(const std::string& key) const {
  // This run's choice comes before the stored one.
  if (const auto known = folders_.find(key); known != folders_.end()) return known->second;
  return settings_ ? settings_->lastFolder(key) : std::string();
}

void TRememberedFolders::remember(const std::string& key, const std::string& folder) {
  if (folder.empty()) return;
  folders_[key] = folder;
  if (settings_) settings_->setLastFolder(key, folder);
}

std::string TRememberedFolders::openKey(const TFileDialogSettings& settings) const {
  // Only the first filter decides; ".m3u" also matches ".m3u8", and no filters at all counts as
  // audio.
  const bool lists = !settings.filters.empty() &&
                     settings.filters.front().patterns.find(".m3u") != std::string::npos;
  return lists ? kOpenList : kAddAudio;
}

std::vector<std::string> TRememberedFolders::openFiles(const TFileDialogSettings& settings) {
  const std::string key = openKey(settings);
  TFileDialogSettings shown = settings;
  if (shown.startFolder.empty()) shown.startFolder = folder(key);
  std::vector<std::string> chosen = dialogs_.openFiles(shown);
  if (!chosen.empty()) remember(key, folderOf(kNativePathStyle, chosen.front()));
  return chosen;
}

std::optional<std::string> TRememberedFolders::saveFile(const TFileDialogSettings& settings) {
  TFileDialogSettings shown = settings;
  // A file name from the caller also keeps the remembered folder out.
  if (shown.startFolder.empty() && shown.fileName.empty()) shown.startFolder = folder(kSaveList);
  std::optional<std::string> chosen = dialogs_.saveFile(shown);
  if (chosen) remember(kSaveList, folderOf(kNativePathStyle, *chosen));
  return chosen;
}

std::optional<std::string> TRememberedFolders::selectfolder(const std::string& title) {
  // Each command gets its own key, so their folders stay apart.
  const std::string key = "folder:" + command_;
  std::optional<std::string> chosen = dialogs_.selectfolderAt(title, folder(key));
  if (chosen) remember(key, *chosen);
  return chosen;
}

}  // namespace tunevine
