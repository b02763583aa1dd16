#pragma once

#include <sys/stat.h>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

#include "core/fileops/transfer_report.h"

namespace tunevine {

// How the data of a file is copied, and the seam through which tests make it fail.
struct TCopyTuning {
  // The stop request is looked at and progress reported after each piece of this size.
  std::size_t pieceBytes = std::size_t{4} << 20;
  // Test seam, called after each piece with the bytes copied so far: returning an errno
  // (ENOSPC, EIO, ...) fails the copy as if the system had, 0 goes on.
  std::function<int(const std::string& target, std::uint64_t copied)> afterPiece;
};

// A whole copy of a source file under a temporary name in its target's folder. Nothing
// carries the target's name until commit(), so a file of that name stays as it was until
// the copy is complete; the temporary file is removed on every road that does not commit.
class TTemporaryCopy {
 public:
  enum class TEnd { copied, stopped, failed };

  TTemporaryCopy(std::string source, std::string target);
  ~TTemporaryCopy();
  TTemporaryCopy(const TTemporaryCopy&) = delete;
  TTemporaryCopy& operator=(const TTemporaryCopy&) = delete;

  // Copies the content with the kernel's copy call (read and write where it cannot), then
  // the permission bits, the owner (when allowed) and the access and modification times,
  // and starts writing it to disk. Adds the bytes to state.bytesDone as they go.
  TEnd make(TTransferProgress& state, ITransferProgress& progress, const TCopyTuning& tuning);

  // Writes out everything of the file system that holds the copy (syncfs) and says
  // whether that went without error: one wait for a whole group of copies, where an
  // fsync of each would wait for the device once per file.
  bool flushFileSystem() const;

  // Ends the writing: with fsync, waits until the copy is on disk and learns of every
  // error in writing it out; without, only closes it (after flushFileSystem()). False:
  // see failure().
  bool finish(bool fsync);

  // Gives the flushed copy the target's name: over an existing file in one step when
  // replace, otherwise only while no file has that name. Returns 0 or the errno.
  int commit(bool replace);

  // Set when make() failed: what failed and the system's reason.
  const std::string& failure() const { return failure_; }
  // The source as it was opened and copied.
  const struct stat& sourceInfo() const { return sourceInfo_; }

 private:
  bool openBoth();
  TEnd copyContent(TTransferProgress& state, ITransferProgress& progress,
                   const TCopyTuning& tuning);
  bool keepAttributes();
  TEnd fail(const std::string& what, int errorNumber);
  void discard();

  std::string source_;
  std::string target_;
  std::string temporary_;
  int in_ = -1;
  int out_ = -1;
  struct stat sourceInfo_ {};
  std::string failure_;
};

}  // namespace tunevine
