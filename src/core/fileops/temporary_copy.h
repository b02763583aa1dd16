#pragma once

#include <sys/stat.h>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "core/fileops/transfer_report.h"
#include "core/playlist/temporary_file.h"

namespace tunevine {

// How the data of a file is copied, and the seam through which tests make it fail.
struct TCopyTuning {
  // The stop request is looked at and progress reported after each piece of this size.
  std::size_t pieceBytes = std::size_t{4} << 20;
  // Test seam, called after each piece with the bytes copied so far: returning an errno
  // (ENOSPC, EIO, ...) fails the copy as if the system had, 0 goes on.
  std::function<int(const std::string& target, std::uint64_t copied)> afterPiece;
  // Test seam: copies get hidden names from the start, as on a file system that has no
  // unnamed files.
  bool namedCopies = false;
};

// A whole copy of a source file, made in its target's folder as a file without a name
// (where the file system allows it, otherwise under a short hidden name). Nothing carries
// the target's name until commit(), so a file of that name stays as it was until the copy
// is complete; a process killed while it copies leaves nothing behind where files can be
// unnamed, and the temporary file is removed on every other road that does not commit.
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
  // error in writing it out; without, relies on flushFileSystem() having done so. False:
  // see failure().
  bool finish(bool fsync);

  // Gives the flushed copy the target's name: over an existing file in one step when
  // replace (under a fresh hidden name first, renamed over the target at once), otherwise
  // only while no file has that name. Returns 0 or the errno.
  int commit(bool replace);

  // True when the copy was made under a hidden name: the file system has no unnamed files.
  bool named() const { return temporary_ && temporary_->named(); }

  // Set when make() failed: what failed and the system's reason.
  const std::string& failure() const { return failure_; }
  // The source as it was opened and copied.
  const struct stat& sourceInfo() const { return sourceInfo_; }

 private:
  bool openBoth(bool named);
  TEnd copyContent(TTransferProgress& state, ITransferProgress& progress,
                   const TCopyTuning& tuning);
  bool keepAttributes();
  TEnd fail(const std::string& what, int errorNumber);
  void discard();

  int out() const { return temporary_ ? temporary_->fd() : -1; }

  std::string source_;
  std::string target_;
  std::optional<TTemporaryFile> temporary_;
  bool finished_ = false;
  int in_ = -1;
  struct stat sourceInfo_ {};
  std::string failure_;
};

}  // namespace tunevine
