#include "core/playlist/temporary_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <random>
#include <utility>

namespace tunevine {

namespace {

constexpr int kNameAttempts = 100;

std::string hiddenNameIn(const std::string& folder) {
  static constexpr std::string_view kLetters = "abcdefghijklmnopqrstuvwxyz0123456789";
  thread_local std::mt19937 random{std::random_device{}()};
  std::string name = folder + "/.tunevine-";
  for (int i = 0; i < 8; ++i) name += kLetters[random() % kLetters.size()];
  return name;
}

// O_TMPFILE is refused with these where the file system or kernel lacks it.
bool unnamedFilesUnsupported(int error) {
  return error == EOPNOTSUPP || error == EISDIR || error == EINVAL;
}

}  // namespace

TTemporaryFile::TTemporaryFile(std::string folder, int fd, std::string name)
    : folder_(std::move(folder)), fd_(fd), name_(std::move(name)) {}

TTemporaryFile::TTemporaryFile(TTemporaryFile&& other) noexcept
    : folder_(std::move(other.folder_)),
      fd_(std::exchange(other.fd_, -1)),
      name_(std::exchange(other.name_, {})),
      written_(other.written_) {}

TTemporaryFile::~TTemporaryFile() {
  if (fd_ >= 0) ::close(fd_);
  if (!name_.empty()) ::unlink(name_.c_str());
}

std::optional<TTemporaryFile> TTemporaryFile::create(const std::string& folder) {
  const std::string where = folder.empty() ? "." : folder;
  // An unnamed file needs /proc (or root's right to link by descriptor) to get its name.
  const bool canName = ::access("/proc/self/fd", X_OK) == 0 || ::geteuid() == 0;
  if (canName) {
    const int fd = ::open(where.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
    if (fd >= 0) return TTemporaryFile(where, fd, {});
    if (!unnamedFilesUnsupported(errno)) return std::nullopt;
  }
  for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
    std::string name = hiddenNameIn(where);
    const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd >= 0) return TTemporaryFile(where, fd, std::move(name));
    if (errno != EEXIST) return std::nullopt;
  }
  return std::nullopt;
}

int TTemporaryFile::keepOwnerAndModeOf(const struct stat& old) {
  // The group may differ where the user has several; a failure to keep it is no reason to
  // refuse the save. The group goes first, since changing it clears set-id bits.
  (void)!::fchown(fd_, static_cast<uid_t>(-1), old.st_gid);
  return ::fchmod(fd_, old.st_mode & 07777) == 0 ? 0 : errno;
}

int TTemporaryFile::write(std::string_view bytes) {
  const off_t start = written_;
  while (!bytes.empty()) {
    const ssize_t done = ::write(fd_, bytes.data(), bytes.size());
    if (done < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    bytes.remove_prefix(static_cast<std::size_t>(done));
    written_ += done;
  }
  // Start putting this piece on the disk now, while the writer makes the next one, so
  // that the flush at the end finds little left to do. Only a hint: errors show at fsync.
  ::sync_file_range(fd_, start, written_ - start, SYNC_FILE_RANGE_WRITE);
  return 0;
}

int TTemporaryFile::giveName() {
  const std::string byDescriptor = "/proc/self/fd/" + std::to_string(fd_);
  for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
    std::string name = hiddenNameIn(folder_);
    int result = ::linkat(fd_, "", AT_FDCWD, name.c_str(), AT_EMPTY_PATH);
    if (result != 0 && (errno == ENOENT || errno == EPERM)) {
      result = ::linkat(AT_FDCWD, byDescriptor.c_str(), AT_FDCWD, name.c_str(), AT_SYMLINK_FOLLOW);
    }
    if (result == 0) {
      name_ = std::move(name);
      return 0;
    }
    if (errno != EEXIST) return errno;
  }
  return EEXIST;
}

int TTemporaryFile::finish() {
  if (::fsync(fd_) != 0) return errno;
  if (name_.empty()) {
    if (const int error = giveName()) return error;
  }
  return ::close(std::exchange(fd_, -1)) == 0 ? 0 : errno;
}

int TTemporaryFile::placeAs(const std::string& path) {
  if (::rename(name_.c_str(), path.c_str()) != 0) return errno;
  name_.clear();
  return 0;
}

}  // namespace tunevine
