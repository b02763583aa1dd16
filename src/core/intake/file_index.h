#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/order/case_folder.h"
#include "core/order/text_collation.h"

namespace tunevine {

struct TIndexProgress {
  std::size_t foldersIndexed = 0;
  std::size_t filesIndexed = 0;
  std::string_view folder;  // the folder just listed; valid during the call only
};

// How a caller watches and stops the indexing, e.g. a progress dialog with a Cancel button.
struct TIndexHooks {
  std::function<void(const TIndexProgress&)> progress;  // after each folder listed
  std::function<bool()> stopRequested;                  // asked before each folder
};

// A folder the walk could not enter or list to its end, and the system's reason.
struct TSkippedFolder {
  std::string path;
  std::string reason;
};

// The names of the ordinary files under some folders, for finding files by name: each file
// once, with the folder it was met in.
class TFileIndex {
 public:
  using TFileId = std::uint32_t;

  std::size_t fileCount() const { return files_.size(); }
  std::size_t folderCount() const { return folders_.size(); }
  std::string_view nameOf(TFileId file) const;
  const std::string& folderOf(TFileId file) const { return folders_[files_[file].folder]; }
  std::string pathOf(TFileId file) const;

  // The files with exactly this name; the files whose name equals it ignoring case (as
  // compareIgnoringCase has it), the exact ones among them. In no particular order.
  std::vector<TFileId> filesNamed(std::string_view name) const;
  std::vector<TFileId> filesNamedIgnoringCase(std::string_view name) const;

  // What the walk met besides the files.
  const std::vector<TSkippedFolder>& skippedFolders() const { return skipped_; }
  bool stopped() const { return stopped_; }

  // Building: folders are full paths; finish() makes the look-ups ready.
  std::uint32_t addFolder(std::string path);
  void addFile(std::uint32_t folder, std::string_view name);
  void addSkippedFolder(std::string path, std::string reason);
  void markStopped() { stopped_ = true; }
  void finish();

 private:
  struct TFile {
    std::uint32_t folder;
    std::uint32_t nameBegin;
    std::uint32_t nameLength;
  };
  static constexpr TFileId kNoFile = UINT32_MAX;
  std::string_view foldedNameOf(TFileId file) const;
  std::size_t slotOf(std::string_view foldedName) const;

  std::vector<std::string> folders_;
  std::string names_;  // all names back to back
  std::vector<TFile> files_;
  TCaseFolder caseFolder_;   // the locale's, as finish() found it
  std::string foldedNames_;  // the names with case folded, back to back
  std::vector<std::size_t> foldedEnds_;
  // A hash table of folded names, open addressing: each used slot holds the first file of a
  // folded name, nextSameFolded_ the next file of the same folded name.
  std::vector<TFileId> slots_;
  std::vector<TFileId> nextSameFolded_;
  std::vector<TSkippedFolder> skipped_;
  bool stopped_ = false;
};

// The list fix tool's search: walks each folder and every folder below it and indexes every
// ordinary file (a link is followed to what it names). Each folder is listed once, however
// many links or chosen folders lead to it, so links can never make the walk go round. A
// folder that cannot be entered or read is skipped and noted; the walk goes on. The process's
// current folder is not moved. A relative folder is taken from the current folder.
//
// Throws TSystemError (the path and the system's reason) when a chosen folder cannot be
// opened, before anything is walked.
TFileIndex indexFolders(std::span<const std::string> folders, const TIndexHooks& hooks = {});

}  // namespace tunevine
