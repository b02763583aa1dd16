#include "core/playlist/temporary_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <random>
#include <utility>

#include "core/fileops/rename_into_place.h"

namespace tunevine {

namespace {

constexpr int kNameAttempts = 100;

constexpr std::string_view kHiddenPrefix = ".tunevine-";
constexpr std::string_view kHiddenSuffix = ".part";

// The process's number in the name tells a file left by a killed process from one still
// being written.
std::string hiddenNameIn(const std::string& folder) {
  static constexpr std::string_view kLetters = "abcdefghijklmnopqrstuvwxyz0123456789";
  thread_local std::mt19937 random{std::random_device{}()};
  std::string name = folder + "/" + std::string(kHiddenPrefix) + std::to_string(::getpid()) + "-";
  for (int i = 0; i < 8; ++i) name += kLetters[random() % kLetters.size()];
  return name + std::string(kHiddenSuffix);
}

// The number of the process that made a hidden file of ours, or 0 for any other name.
pid_t makerOf(std::string_view name) {
  if (!name.starts_with(kHiddenPrefix) || !name.ends_with(kHiddenSuffix)) return 0;
  name.remove_prefix(kHiddenPrefix.size());
  pid_t pid = 0;
  std::size_t digits = 0;
  for (; digits < name.size() && name[digits] >= '0' && name[digits] <= '9' && digits < 9;
       ++digits) {
    pid = pid * 10 + (name[digits] - '0');
  }
  return digits > 0 && digits < name.size() && name[digits] == '-' ? pid : 0;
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

std::optional<TTemporaryFile> TTemporaryFile::create(const std::string& folder,
                                                     bool unnamedAllowed) {
  const std::string where = folder.empty() ? "." : folder;
  // An unnamed file needs /proc (or root's right to link by descriptor) to get its name.
  const bool canName = ::access("/proc/self/fd", X_OK) == 0 || ::geteuid() == 0;
  if (canName && unnamedAllowed) {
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
  if (::fchmod(fd_, old.st_mode & 07777) == 0 || modeBitsUnsupported(errno)) return 0;
  return errno;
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

void TTemporaryFile::removeLeftovers(const std::string& folder) {
  DIR* listing = ::opendir(folder.empty() ? "." : folder.c_str());
  if (!listing) return;
  const uid_t me = ::geteuid();
  while (const dirent* entry = ::readdir(listing)) {
    const pid_t maker = makerOf(entry->d_name);
    if (maker <= 0 || maker == ::getpid()) continue;
    if (::kill(maker, 0) == 0 || errno != ESRCH) continue;  // still running, or not ours to ask
    struct stat info;
    if (::fstatat(::dirfd(listing), entry->d_name, &info, AT_SYMLINK_NOFOLLOW) != 0 ||
        !S_ISREG(info.st_mode) || info.st_uid != me) {
      continue;
    }
    ::unlinkat(::dirfd(listing), entry->d_name, 0);
  }
  ::closedir(listing);
}

int TTemporaryFile::linkDescriptorAs(const std::string& path) const {
  if (::linkat(fd_, "", AT_FDCWD, path.c_str(), AT_EMPTY_PATH) == 0) return 0;
  if (errno != ENOENT && errno != EPERM) return errno;
  const std::string byDescriptor = "/proc/self/fd/" + std::to_string(fd_);
  return ::linkat(AT_FDCWD, byDescriptor.c_str(), AT_FDCWD, path.c_str(), AT_SYMLINK_FOLLOW) == 0
             ? 0
             : errno;
}

int TTemporaryFile::giveName() {
  for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
    std::string name = hiddenNameIn(folder_);
    const int result = linkDescriptorAs(name);
    if (result == 0) {
      name_ = std::move(name);
      return 0;
    }
    if (result != EEXIST) return result;
  }
  return EEXIST;
}

int TTemporaryFile::finish(bool flush) {
  if (flush && ::fsync(fd_) != 0) return errno;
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

int TTemporaryFile::linkAs(const std::string& path) {
  if (name_.empty()) {
    if (const int error = linkDescriptorAs(path)) return error;
    if (::close(std::exchange(fd_, -1)) != 0) {
      const int error = errno;
      ::unlink(path.c_str());
      return error;
    }
    return 0;
  }
  if (fd_ >= 0 && ::close(std::exchange(fd_, -1)) != 0) return errno;
  if (const int error = renameWithoutReplacing(name_.c_str(), path.c_str())) return error;
  name_.clear();
  return 0;
}

}  // namespace tunevine
