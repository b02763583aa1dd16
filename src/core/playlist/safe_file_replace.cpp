#include "core/playlist/safe_file_replace.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <optional>
#include <string>

#include "core/app/system_error.h"
#include "core/files/path_style.h"
#include "core/files/same_file.h"
#include "core/files/unique_fd.h"
#include "core/playlist/old_text_backup.h"
#include "core/playlist/temporary_file.h"

namespace tunevine {

namespace {

constexpr std::string_view kCreate = "Cannot create file";
constexpr std::string_view kWrite = "Cannot write file";
constexpr std::string_view kNotRegular =
    "It is not a regular file (a device, a pipe or a socket), and a list is saved only as one";
constexpr int kMaxLinkHops = 40;

std::string folderOrHere(const std::string& path) {
  std::string folder(folderWithSeparatorOf(PathStyle::posix, path));
  return folder.empty() ? std::string(".") : folder;
}

// The name the links of target lead to; a dangling link resolves to the file it names.
// Only used where the system has already opened the file through the links, to find the
// folder that file lies in.
std::string resolveLinks(const std::string& target) {
  std::string path = target;
  for (int hop = 0; hop < kMaxLinkHops; ++hop) {
    struct stat info;
    if (::lstat(path.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) return path;
    char buffer[PATH_MAX];
    const ssize_t length = ::readlink(path.c_str(), buffer, sizeof buffer);
    if (length < 0) return path;
    const std::string link(buffer, static_cast<std::size_t>(length));
    path = isAbsolutePath(PathStyle::posix, link)
               ? link
               : std::string(folderWithSeparatorOf(PathStyle::posix, path)) + link;
  }
  return path;
}

class TSave {
 public:
  TSave(const std::string& target, TNonRegularTarget nonRegular,
        const TSafeFileReplace::TWriter& writer, const TSafeFileReplace::TCheck& check)
      : target_(target), nonRegular_(nonRegular), writer_(writer), check_(check) {}

  void run() {
    if (target_.empty() || target_.find('\0') != std::string::npos) fail(kCreate, ENOENT);
    struct stat link;
    if (::lstat(target_.c_str(), &link) != 0) {
      if (errno != ENOENT) fail(kCreate, errno);
      writeNewFile();
      return;
    }
    struct stat info;
    if (::stat(target_.c_str(), &info) != 0) {
      if (errno != ENOENT || !S_ISLNK(link.st_mode)) fail(kCreate, errno);
      // A link to nowhere: the system follows it and creates the file, as a write would.
      writeRegular(openTarget(O_CREAT | O_NONBLOCK), true);
      return;
    }
    if (S_ISDIR(info.st_mode)) fail(kCreate, EISDIR);
    if (S_ISREG(info.st_mode)) {
      // Non-blocking, in case it has become a FIFO since: no waiting for a reader.
      writeRegular(openTarget(O_NONBLOCK), false);
    } else if (nonRegular_ == TNonRegularTarget::refuse) {
      throwFileError(kCreate, target_, kNotRegular);
    } else {
      // A FIFO waits here for its reader, as a shell redirection into it would.
      TUniqueFd fd = openTarget(0);
      struct stat opened;
      if (::fstat(fd.get(), &opened) != 0) fail(kWrite, errno);
      if (S_ISREG(opened.st_mode)) {
        writeRegular(std::move(fd), false);
      } else {
        streamInto(std::move(fd));
      }
    }
  }

 private:
  [[noreturn]] void fail(std::string_view action, int error) const {
    throwFileError(action, target_, error);
  }

  TUniqueFd openTarget(int flags) const {
    const int fd = ::open(target_.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC | flags, 0666);
    if (fd < 0) fail(kCreate, errno);
    return TUniqueFd(fd);
  }

  void closeChecked(TUniqueFd fd) const {
    if (::close(fd.release()) != 0) fail(kWrite, errno);
  }

  void writeAllAt(int fd, std::string_view bytes, off_t offset) const {
    while (!bytes.empty()) {
      const ssize_t done = offset < 0 ? ::write(fd, bytes.data(), bytes.size())
                                      : ::pwrite(fd, bytes.data(), bytes.size(), offset);
      if (done < 0) {
        if (errno == EINTR) continue;
        fail(kWrite, errno);
      }
      bytes.remove_prefix(static_cast<std::size_t>(done));
      if (offset >= 0) offset += done;
    }
  }

  void writeTemporary(TTemporaryFile& temporary) const {
    TTextSink sink([&](std::string_view bytes) {
      if (const int error = temporary.write(bytes)) fail(kWrite, error);
    });
    writer_(sink);
    sink.flush();
    if (const int error = temporary.finish()) fail(kWrite, error);
  }

  void writeNewFile() const {
    std::optional<TTemporaryFile> temporary = TTemporaryFile::create(folderOrHere(target_));
    if (!temporary) fail(kCreate, errno);
    writeTemporary(*temporary);
    if (const int error = temporary->placeAs(target_)) fail(kCreate, error);
  }

  void writeRegular(TUniqueFd fd, bool createdHere) const {
    struct stat info;
    if (::fstat(fd.get(), &info) != 0) fail(kWrite, errno);
    if (!S_ISREG(info.st_mode)) {
      if (nonRegular_ == TNonRegularTarget::refuse) throwFileError(kCreate, target_, kNotRegular);
      streamInto(std::move(fd));
      return;
    }
    const std::string resolved = resolveLinks(target_);
    try {
      if (renameIsSound(resolved, info) && replaceByRename(resolved, info)) return;
      writeInPlace(std::move(fd), info, resolved);
    } catch (...) {
      // No empty file stays behind where there was none.
      struct stat there;
      if (createdHere && ::stat(resolved.c_str(), &there) == 0 && sameFile(there, info)) {
        ::unlink(resolved.c_str());
      }
      throw;
    }
  }

  static bool renameIsSound(const std::string& resolved, const struct stat& info) {
    struct stat there;
    if (::stat(resolved.c_str(), &there) != 0 || !sameFile(there, info)) return false;
    if (info.st_nlink != 1 || info.st_uid != ::geteuid()) return false;
    return ::faccessat(AT_FDCWD, folderOrHere(resolved).c_str(), W_OK | X_OK, AT_EACCESS) == 0;
  }

  // False when the rename road turned out closed before anything changed: the temporary
  // file could not be made, or the system would not rename over the file (one mounted
  // over another, say). The file is then written in place.
  bool replaceByRename(const std::string& resolved, const struct stat& info) const {
    std::optional<TTemporaryFile> temporary = TTemporaryFile::create(folderOrHere(resolved));
    if (!temporary) return false;
    if (const int error = temporary->keepOwnerAndModeOf(info)) fail(kCreate, error);
    writeTemporary(*temporary);
    const int error = temporary->placeAs(resolved);
    if (error == 0) return true;
    if (error == EBUSY || error == EXDEV || error == EPERM || error == EACCES) return false;
    fail(kCreate, error);
  }

  std::string wholeText() const {
    std::string whole;
    TTextSink sink([&whole](std::string_view bytes) { whole.append(bytes); });
    writer_(sink);
    sink.flush();
    return whole;
  }

  // The list's text as it is now, read through the same name; nullopt when it cannot be
  // read (a file the user may write but not read), so that no copy of it can be kept.
  std::optional<std::string> oldText(const struct stat& info) const {
    TUniqueFd fd(::open(target_.c_str(), O_RDONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC));
    struct stat opened;
    if (fd.get() < 0 || ::fstat(fd.get(), &opened) != 0 || !sameFile(opened, info)) {
      return std::nullopt;
    }
    std::string text;
    text.reserve(static_cast<std::size_t>(info.st_size));
    char buffer[1 << 16];
    for (;;) {
      const ssize_t got = ::read(fd.get(), buffer, sizeof buffer);
      if (got < 0 && errno == EINTR) continue;
      if (got < 0) fail(kWrite, errno);
      if (got == 0) return text;
      text.append(buffer, static_cast<std::size_t>(got));
    }
  }

  // The old text stays on the disk, as a copy, until the new one is there whole: a crash in
  // the middle of the write cannot lose the list.
  void writeInPlace(TUniqueFd fd, const struct stat& info, const std::string& resolved) const {
    const std::string whole = wholeText();
    const std::optional<std::string> old = oldText(info);
    std::optional<TOldTextBackup> backup;
    if (old && !old->empty()) backup.emplace(TOldTextBackup::keep(resolved, *old));
    bool touched = false;
    try {
      // Space for a longer text is taken before the old text is touched, so that a full
      // disk stops the save while the file is still whole.
      const auto size = static_cast<off_t>(whole.size());
      if (size > info.st_size && ::fallocate(fd.get(), FALLOC_FL_KEEP_SIZE, 0, size) != 0 &&
          errno != EOPNOTSUPP && errno != ENOSYS) {
        fail(kWrite, errno);
      }
      touched = true;
      writeAllAt(fd.get(), whole, 0);
      if (::ftruncate(fd.get(), size) != 0 || ::fsync(fd.get()) != 0) fail(kWrite, errno);
      closeChecked(std::move(fd));
    } catch (const TSystemError& error) {
      failInPlace(fd.get(), info, old, touched, backup, error);
    }
    if (backup) backup->discard();
  }

  // Gives back the space reserved past the old end (a failed reservation may hold some too)
  // and, where the new text was begun, the old one. The copy of the old text stays, and the
  // message says where, only when the list could not be put back.
  [[noreturn]] static void failInPlace(int fd, const struct stat& info,
                                       const std::optional<std::string>& old, bool touched,
                                       std::optional<TOldTextBackup>& backup,
                                       const TSystemError& error) {
    bool whole = fd >= 0 && (!touched || old);
    if (whole && touched) whole = writeAllAtOrError(fd, *old) == 0;
    if (whole && ::ftruncate(fd, info.st_size) != 0) whole = false;
    if (whole && touched && ::fsync(fd) != 0) whole = false;
    if (fd >= 0 && !whole) ::ftruncate(fd, std::max<off_t>(info.st_size, 0));
    if (whole || !backup) {
      if (backup) backup->discard();
      throw error;
    }
    throw TSystemError(std::string(error.what()) +
                       ". The list may be cut short; its old text is kept in \"" + backup->path() +
                       "\"");
  }

  static int writeAllAtOrError(int fd, std::string_view bytes) {
    off_t offset = 0;
    while (!bytes.empty()) {
      const ssize_t done = ::pwrite(fd, bytes.data(), bytes.size(), offset);
      if (done < 0) {
        if (errno == EINTR) continue;
        return errno;
      }
      bytes.remove_prefix(static_cast<std::size_t>(done));
      offset += done;
    }
    return 0;
  }

  // A writer that could fail halfway has its text made whole before any of it goes out, so
  // that it leaves nothing half-written in a pipe or device; a checked one streams.
  void streamInto(TUniqueFd fd) const {
    if (check_) {
      check_();
      TTextSink sink([&](std::string_view bytes) { writeAllAt(fd.get(), bytes, -1); });
      writer_(sink);
      sink.flush();
    } else {
      writeAllAt(fd.get(), wholeText(), -1);
    }
    // A device with a disk behind it gets its text flushed; pipes and the like cannot be.
    if (::fdatasync(fd.get()) != 0 && errno != EINVAL && errno != EROFS) fail(kWrite, errno);
    closeChecked(std::move(fd));
  }

  const std::string& target_;
  TNonRegularTarget nonRegular_;
  const TSafeFileReplace::TWriter& writer_;
  const TSafeFileReplace::TCheck& check_;
};

}  // namespace

void TSafeFileReplace::write(const std::string& target, TNonRegularTarget nonRegular,
                             const TWriter& writer, const TCheck& check) {
  TSave(target, nonRegular, writer, check).run();
}

}  // namespace tunevine
