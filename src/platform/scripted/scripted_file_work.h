#pragma once

#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/batch_file_work.h"
#include "platform/dialogs.h"
#include "platform/file_work.h"
#include "platform/trash.h"

namespace tunevine {

// A trash for tests: a folder of the test's own, into which trashed files are moved under
// numbered names. Files named with refuse() cannot go there, so that a test reaches the
// question about deleting for good.
class TFolderTrash : public ITrash {
 public:
  explicit TFolderTrash(std::string folder) : folder_(std::move(folder)) {}

  std::optional<std::string> moveToTrash(const std::string& path) override;

  void refuse(const std::string& path, std::string reason) { refused_[path] = std::move(reason); }
  // The original paths of the files moved here, in order.
  const std::vector<std::string>& trashed() const { return trashed_; }
  // Where the n-th trashed file is now.
  std::string placeOf(std::size_t n) const;

 private:
  std::string folder_;
  std::map<std::string, std::string> refused_;
  std::vector<std::string> trashed_;
};

// The file work for window tests: the real batch (the engine on real files, every question
// through the given dialogs, which tests script, on the user-interface thread as the job's
// control brings it there, and the error report), with a folder for a trash. It records
// each request, and can stop a batch after a number of files as the progress window's
// Cancel would.
class TScriptedFileWork : public IFileWork {
 public:
  TScriptedFileWork(IDialogs& dialogs, std::string trashFolder);

  TTransferReport run(const TFileRequest& request, IJobControl& control) override;

  // The next batches stop once this many files are done (the stop is looked at between
  // files and inside a large file).
  void stopAfterFiles(std::optional<std::size_t> files) { stopAfter_ = files; }
  // The engine's piece size and its failure seam, for the next batches.
  void setTuning(TCopyTuning tuning) { work_.setTuning(std::move(tuning)); }

  TFolderTrash& trash() { return trash_; }
  const std::vector<TFileRequest>& requests() const { return requests_; }
  const std::vector<TTransferReport>& reports() const { return reports_; }

 private:
  TFolderTrash trash_;
  TBatchFileWork work_;
  std::optional<std::size_t> stopAfter_;
  std::vector<TFileRequest> requests_;
  std::vector<TTransferReport> reports_;
};

}  // namespace tunevine
