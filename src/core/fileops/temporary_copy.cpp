#include "core/fileops/temporary_copy.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <memory>

#include "core/fileops/transfer_messages.h"
#include "core/files/path_style.h"

namespace tunevine {

namespace {

// The kernel copies in place where it can (and shares the blocks on file systems that
// allow it); these errors on the first call mean it cannot here.
bool copyCallUnavailable(int errorNumber) {
  return errorNumber == EXDEV || errorNumber == EINVAL || errorNumber == ENOSYS ||
         errorNumber == EOPNOTSUPP || errorNumber == EBADF || errorNumber == EPERM;
}

bool writeAll(int fd, const char* data, std::size_t size) {
  while (size > 0) {
    const ssize_t written = ::write(fd, data, size);
    if (written < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    data += written;
    size -= static_cast<std::size_t>(written);
  }
  return true;
}

constexpr std::size_t kMaxBufferBytes = std::size_t{1} << 20;

}  // namespace

TTemporaryCopy::TTemporaryCopy(std::string source, std::string target)
    : source_(std::move(source)), target_(std::move(target)) {}

TTemporaryCopy::~TTemporaryCopy() {
  discard();
}

void TTemporaryCopy::discard() {
  if (in_ >= 0) ::close(in_);
  in_ = -1;
  temporary_.reset();  // closes it; one with a name loses it
}

TTemporaryCopy::TEnd TTemporaryCopy::fail(const std::string& what, int errorNumber) {
  failure_ = failureMessage(what, errorNumber);
  discard();
  return TEnd::failed;
}

bool TTemporaryCopy::openBoth(bool named) {
  in_ = ::open(source_.c_str(), O_RDONLY | O_CLOEXEC);
  if (in_ < 0 || ::fstat(in_, &sourceInfo_) != 0) {
    fail("Cannot read " + quotedPath(source_), errno);
    return false;
  }
  if (!S_ISREG(sourceInfo_.st_mode)) {
    const std::string message =
        notOrdinaryFileMessage("Cannot read " + quotedPath(source_), sourceInfo_.st_mode);
    discard();
    failure_ = message;
    return false;
  }
  std::optional<TTemporaryFile> made =
      TTemporaryFile::create(folderOf(kNativePathStyle, target_), !named);
  if (made) temporary_.emplace(std::move(*made));
  if (!temporary_) {
    fail("Cannot create " + quotedPath(target_), errno);
    return false;
  }
  // Only we may read it until it is whole; it gets the source's bits at the end.
  if (::fchmod(out(), 0600) != 0 && !modeBitsUnsupported(errno)) {
    fail("Cannot create " + quotedPath(target_), errno);
    return false;
  }
  ::posix_fadvise(in_, 0, 0, POSIX_FADV_SEQUENTIAL);
  return true;
}

TTemporaryCopy::TEnd TTemporaryCopy::copyContent(TTransferProgress& state,
                                                 ITransferProgress& progress,
                                                 const TCopyTuning& tuning) {
  const std::string what = "Cannot copy " + quotedPath(source_) + " to " + quotedPath(target_);
  const std::size_t piece = tuning.pieceBytes > 0 ? tuning.pieceBytes : kMaxBufferBytes;
  std::unique_ptr<char[]> buffer;
  bool kernelCopy = true;
  std::uint64_t copied = 0;
  for (;;) {
    if (copied > 0 && progress.stopRequested()) return TEnd::stopped;
    ssize_t moved = 0;
    if (kernelCopy) {
      moved = ::copy_file_range(in_, nullptr, out(), nullptr, piece, 0);
      // A first call that cannot copy here, or that finds nothing in a file that has
      // content (some virtual file systems), hands over to read and write.
      if ((moved < 0 && copied == 0 && copyCallUnavailable(errno)) ||
          (moved == 0 && copied == 0 && sourceInfo_.st_size > 0)) {
        kernelCopy = false;
        continue;
      }
      if (moved < 0) {
        if (errno == EINTR) continue;
        return fail(what, errno);
      }
    } else {
      const std::size_t size = std::min(piece, kMaxBufferBytes);
      if (!buffer) buffer = std::make_unique<char[]>(size);
      moved = ::read(in_, buffer.get(), size);
      if (moved < 0) {
        if (errno == EINTR) continue;
        return fail("Cannot read " + quotedPath(source_), errno);
      }
      if (moved > 0 && !writeAll(out(), buffer.get(), static_cast<std::size_t>(moved))) {
        return fail(what, errno);
      }
    }
    if (moved == 0) return TEnd::copied;
    ::sync_file_range(out(), static_cast<off_t>(copied), moved, SYNC_FILE_RANGE_WRITE);
    copied += static_cast<std::uint64_t>(moved);
    state.bytesDone += static_cast<std::uint64_t>(moved);
    if (tuning.afterPiece) {
      if (const int injected = tuning.afterPiece(target_, copied)) return fail(what, injected);
    }
    progress.progress(state);
  }
}

bool TTemporaryCopy::keepAttributes() {
  if (::geteuid() == 0) {
    // Best effort: the copy keeps its owner where we may give it.
    (void)!::fchown(out(), sourceInfo_.st_uid, sourceInfo_.st_gid);
  }
  const struct timespec times[2] = {sourceInfo_.st_atim, sourceInfo_.st_mtim};
  const bool modeKept =
      ::fchmod(out(), sourceInfo_.st_mode & 0777) == 0 || modeBitsUnsupported(errno);
  if (!modeKept || ::futimens(out(), times) != 0) {
    fail("Cannot copy " + quotedPath(source_) + " to " + quotedPath(target_), errno);
    return false;
  }
  ::close(in_);
  in_ = -1;
  // Under way to the disk while the next files are copied; flush() waits for the rest.
  ::sync_file_range(out(), 0, 0, SYNC_FILE_RANGE_WRITE);
  return true;
}

TTemporaryCopy::TEnd TTemporaryCopy::make(TTransferProgress& state, ITransferProgress& progress,
                                          const TCopyTuning& tuning) {
  if (!openBoth(tuning.namedCopies)) return TEnd::failed;
  const TEnd end = copyContent(state, progress, tuning);
  if (end == TEnd::stopped) discard();
  if (end != TEnd::copied) return end;
  return keepAttributes() ? TEnd::copied : TEnd::failed;
}

bool TTemporaryCopy::flushFileSystem() const {
  return out() >= 0 && !finished_ && ::syncfs(out()) == 0;
}

bool TTemporaryCopy::finish(bool fsync) {
  if (out() < 0 || finished_) return false;
  if (fsync && ::fsync(out()) != 0) {
    fail("Cannot copy " + quotedPath(source_) + " to " + quotedPath(target_), errno);
    return false;
  }
  finished_ = true;
  return true;
}

int TTemporaryCopy::commit(bool replace) {
  if (!temporary_ || !finished_) return ENOENT;
  // Named by a rename rather than linked from its descriptor: FAT through FUSE gives a
  // renamed file the time of the rename, which would make the copy look changed.
  const bool renamed = replace || temporary_->named();
  int result = 0;
  if (replace) {
    // An unnamed copy cannot be renamed over a file: it gets a hidden name of its own for
    // that one step.
    if (temporary_->fd() >= 0) result = temporary_->finish(false);
    if (result == 0) result = temporary_->placeAs(target_);
  } else {
    result = temporary_->linkAs(target_);
  }
  if (result == 0) {
    temporary_.reset();
    if (renamed) {
      const struct timespec times[2] = {sourceInfo_.st_atim, sourceInfo_.st_mtim};
      // Best effort: the descriptor had these times already, and the copy is whole.
      (void)::utimensat(AT_FDCWD, target_.c_str(), times, AT_SYMLINK_NOFOLLOW);
    }
  }
  return result;
}

}  // namespace tunevine
