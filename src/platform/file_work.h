#pragma once

#include "core/fileops/file_request.h"
#include "core/fileops/transfer_report.h"

namespace tunevine {

// The file system work of one file command: one request for all of its files, with one
// confirmation, its questions, its progress and, at the end, one report of the files that
// failed. Stands for what the desktop shell did for the program elsewhere.
class IFileWork {
 public:
  virtual ~IFileWork() = default;
  // Runs the batch to its end and says how it went; a "No" to the trash question counts
  // as cancelled before anything was done. It may run on a worker thread: the progress
  // is reported and the stop request read on that thread, and the implementation brings
  // its questions to the user itself.
  virtual TTransferReport run(const TFileRequest& request, ITransferProgress& progress) = 0;
};

}  // namespace tunevine
