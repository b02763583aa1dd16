#include "core/playlist/safe_file_replace.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <climits>
#include <string>

#include "core/app/path_style.h"
#include "core/app/system_error.h"

namespace tunevine {

namespace {

constexpr int kMaxLinkHops = 40;

// Follows a chain of symlinks to the name that will really be replaced; a dangling link
// resolves to the file it names, which is then created.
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
  throwFileError("Cannot create file", target, ELOOP);
}

std::string temporaryNameBeside(const std::string& path) {
  static std::atomic<unsigned> counter{0};
  std::string name(folderWithSeparatorOf(PathStyle::posix, path));
  name += '.';
  name += namePartOf(PathStyle::posix, path);
  name += ".tmp-" + std::to_string(::getpid()) + "-" + std::to_string(counter++);
  return name;
}

class TTemporaryFile {
 public:
  TTemporaryFile(const std::string& target, const std::string& resolved) : target_(target) {
    for (int attempt = 0; attempt < 100; ++attempt) {
      name_ = temporaryNameBeside(resolved);
      fd_ = ::open(name_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
      if (fd_ >= 0 || errno != EEXIST) break;
    }
    if (fd_ < 0) throwFileError("Cannot create file", target_, errno);
  }
  ~TTemporaryFile() {
    if (fd_ >= 0) ::close(fd_);
    if (!committed_) ::unlink(name_.c_str());
  }
  TTemporaryFile(const TTemporaryFile&) = delete;
  TTemporaryFile& operator=(const TTemporaryFile&) = delete;

  void keepModeOf(const struct stat& old) {
    if (::fchmod(fd_, old.st_mode & 07777) != 0) fail("Cannot create file");
    if (::geteuid() == 0) {
      (void)!::fchown(fd_, old.st_uid, old.st_gid);  // best effort: the owner stays the same
    }
  }

  void write(std::string_view bytes) {
    const off_t start = written_;
    while (!bytes.empty()) {
      const ssize_t done = ::write(fd_, bytes.data(), bytes.size());
      if (done < 0) {
        if (errno == EINTR) continue;
        fail("Cannot write file");
      }
      bytes.remove_prefix(static_cast<std::size_t>(done));
      written_ += done;
    }
    // Start putting this piece on the disk now, while the writer makes the next one, so
    // that the flush at the end finds little left to do. Only a hint: errors show at fsync.
    ::sync_file_range(fd_, start, written_ - start, SYNC_FILE_RANGE_WRITE);
  }

  void commitAs(const std::string& resolved) {
    if (::fsync(fd_) != 0) fail("Cannot write file");
    const int fd = fd_;
    fd_ = -1;
    if (::close(fd) != 0) fail("Cannot write file");
    if (::rename(name_.c_str(), resolved.c_str()) != 0) fail("Cannot create file");
    committed_ = true;
  }

 private:
  [[noreturn]] void fail(std::string_view action) { throwFileError(action, target_, errno); }

  const std::string& target_;
  std::string name_;
  int fd_ = -1;
  off_t written_ = 0;
  bool committed_ = false;
};

}  // namespace

void TSafeFileReplace::write(const std::string& target,
                             const std::function<void(TReplacementSink&)>& writer) {
  if (target.empty() || target.find('\0') != std::string::npos) {
    throwFileError("Cannot create file", target, ENOENT);
  }
  const std::string resolved = resolveLinks(target);

  struct stat old;
  const bool exists = ::stat(resolved.c_str(), &old) == 0;
  if (exists) {
    if (S_ISDIR(old.st_mode)) throwFileError("Cannot create file", target, EISDIR);
    // A file the user may not write is not replaced behind its back.
    if (::faccessat(AT_FDCWD, resolved.c_str(), W_OK, AT_EACCESS) != 0) {
      throwFileError("Cannot create file", target, errno);
    }
  }

  TTemporaryFile temporary(target, resolved);
  if (exists) temporary.keepModeOf(old);

  TReplacementSink sink([&temporary](std::string_view bytes) { temporary.write(bytes); });
  writer(sink);
  sink.flush();
  temporary.commitAs(resolved);
}

}  // namespace tunevine
