#pragma once

#include "core/fileops/file_request.h"
#include "core/fileops/transfer_report.h"
#include "platform/job_runner.h"

namespace tunevine {

// The file system work of one file command: one request for all of its files, with one
// confirmation, its questions, its progress and, at the end, one report of the files that
// failed. Stands for what the desktop shell did for the program elsewhere.
class IFileWork {
 public:
  virtual ~IFileWork() = default;
  // Runs the batch to its end as a job's work, on the job's thread: progress goes to the
  // job's window, the stop request is looked at between files and inside a large file,
  // and every question and the error report are asked on the user-interface thread. A
  // "No" to the trash question counts as cancelled before anything was done.
  virtual TTransferReport run(const TFileRequest& request, IJobControl& control) = 0;
};

// The job that runs one request through the file work, for a runner; report gets how it
// went. The title names the work: "Moving files", "Copying files", "Deleting files",
// "Renaming a file".
TJob fileWorkJob(IFileWork& work, const TFileRequest& request, TTransferReport& report);

}  // namespace tunevine
