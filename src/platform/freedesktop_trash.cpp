#include "platform/freedesktop_trash.h"

#include <fcntl.h>
#include <pwd.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <vector>

#include "core/app/system_error.h"
#include "core/fileops/transfer_messages.h"
#include "core/files/current_folder.h"
#include "core/files/unique_fd.h"
#include "platform/trash_info.h"

namespace tunevine {

namespace {

constexpr const char* kNoTrash = "its disk has no trash folder that can take it";
constexpr std::string_view kInfoSuffix = ".trashinfo";
constexpr int kNameAttempts = 1000;

struct TTrashFolder {
  std::string path;    // holds files/ and info/
  std::string topdir;  // a mount's trash: the mount's top folder; empty for the home trash
};

std::string homeFolder() {
  if (const char* home = std::getenv("HOME"); home && *home) return home;
  std::vector<char> buffer(16384);
  struct passwd entry;
  struct passwd* found = nullptr;
  if (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found) {
    return found->pw_dir;
  }
  return {};
}

// An XDG_DATA_HOME that is not absolute is to be ignored.
std::string homeTrashPath() {
  if (const char* data = std::getenv("XDG_DATA_HOME"); data && data[0] == '/') {
    return std::string(data) + "/Trash";
  }
  const std::string home = homeFolder();
  return home.empty() ? std::string() : home + "/.local/share/Trash";
}

std::string parentOf(const std::string& path) {
  const std::size_t slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

// The device of the path, or of the nearest folder above it that can be looked at: where
// the trash is to be made, whatever stands in its way.
bool deviceOfNearest(std::string path, dev_t& device) {
  for (;;) {
    struct stat info;
    if (::stat(path.c_str(), &info) == 0) {
      device = info.st_dev;
      return true;
    }
    if (path == "/" || path == ".") return false;
    path = parentOf(path);
  }
}

// mkdir -p, each folder made only we may enter. 0 or the errno.
int makeFolders(const std::string& path) {
  struct stat info;
  if (::stat(path.c_str(), &info) == 0) return S_ISDIR(info.st_mode) ? 0 : ENOTDIR;
  if (errno != ENOENT) return errno;
  const std::string parent = parentOf(path);
  if (parent != path) {
    if (const int error = makeFolders(parent)) return error;
  }
  if (::mkdir(path.c_str(), 0700) != 0 && errno != EEXIST) return errno;
  return 0;
}

// A trash folder of a mount is used only when it is a real folder of our own.
bool ownFolder(const std::string& path) {
  struct stat info;
  if (::lstat(path.c_str(), &info) != 0 &&
      (errno != ENOENT || ::mkdir(path.c_str(), 0700) != 0 || ::lstat(path.c_str(), &info) != 0)) {
    return false;
  }
  return S_ISDIR(info.st_mode) && info.st_uid == ::getuid();
}

bool hasInnerFolders(const std::string& trash) {
  return makeFolders(trash + "/files") == 0 && makeFolders(trash + "/info") == 0;
}

// The top folder of the mount that holds the (real, absolute) folder.
std::string topFolderOf(std::string folder, dev_t device) {
  while (folder != "/") {
    const std::string parent = parentOf(folder);
    struct stat info;
    if (::stat(parent.c_str(), &info) != 0 || info.st_dev != device) break;
    folder = parent;
  }
  return folder;
}

std::optional<TTrashFolder> mountTrash(const std::string& topdir) {
  const std::string uid = std::to_string(::getuid());
  const std::string base = topdir == "/" ? std::string() : topdir;
  // An administrator's .Trash counts only as a real folder with the sticky bit.
  struct stat shared;
  if (::lstat((base + "/.Trash").c_str(), &shared) == 0 && S_ISDIR(shared.st_mode) &&
      (shared.st_mode & S_ISVTX)) {
    const std::string trash = base + "/.Trash/" + uid;
    if (ownFolder(trash) && hasInnerFolders(trash)) return TTrashFolder{trash, topdir};
  }
  const std::string trash = base + "/.Trash-" + uid;
  if (ownFolder(trash) && hasInnerFolders(trash)) return TTrashFolder{trash, topdir};
  return std::nullopt;
}

// The name in the trash: the file's own, numbered when taken, and short enough that its
// record's name fits the file system's limit.
std::string nameInTrash(const std::string& name, int attempt) {
  const std::string suffix = attempt == 0 ? std::string() : "." + std::to_string(attempt + 1);
  const std::size_t room = NAME_MAX - kInfoSuffix.size() - suffix.size();
  if (name.size() > room) return name.substr(0, room) + suffix;
  const std::size_t dot = name.find_last_of('.');
  if (dot == std::string::npos || dot == 0) return name + suffix;
  return name.substr(0, dot) + suffix + name.substr(dot);
}

std::string deletionDate() {
  const std::time_t now = std::time(nullptr);
  struct tm local;
  char text[32] = "";
  if (::localtime_r(&now, &local)) std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S", &local);
  return text;
}

int writeAll(int fd, const std::string& text) {
  std::size_t done = 0;
  while (done < text.size()) {
    const ssize_t written = ::write(fd, text.data() + done, text.size() - done);
    if (written < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    done += static_cast<std::size_t>(written);
  }
  return 0;
}

int renameWithoutReplacing(const std::string& from, const std::string& to) {
  if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return 0;
  if (errno != EINVAL && errno != ENOSYS) return errno;
  struct stat info;
  if (::lstat(to.c_str(), &info) == 0) return EEXIST;
  return ::rename(from.c_str(), to.c_str()) == 0 ? 0 : errno;
}

// The record is made first (its name reserved by O_EXCL), then the file is renamed to the
// same name under files/: a file in the trash always has its record.
std::optional<std::string> putIn(const TTrashFolder& trash, const std::string& source,
                                 const std::string& pathValue) {
  const std::string name = source.substr(source.find_last_of('/') + 1);
  const std::string record = "[Trash Info]\nPath=" + trashInfoPathValue(pathValue) +
                             "\nDeletionDate=" + deletionDate() + "\n";
  for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
    const std::string inTrash = nameInTrash(name, attempt);
    const std::string info = trash.path + "/info/" + inTrash + std::string(kInfoSuffix);
    TUniqueFd fd(::open(info.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600));
    if (fd.get() < 0) {
      if (errno == EEXIST) continue;
      return systemReason(errno);
    }
    int error = writeAll(fd.get(), record);
    if (error == 0 && ::fsync(fd.get()) != 0) error = errno;
    if (error == 0 && ::close(fd.release()) != 0) error = errno;
    if (error == 0) error = renameWithoutReplacing(source, trash.path + "/files/" + inTrash);
    if (error == 0) return std::nullopt;
    ::unlink(info.c_str());
    if (error == EEXIST) continue;  // a file without its record holds the name
    if (error == EXDEV) return kNoTrash;
    return systemReason(error);
  }
  return systemReason(EEXIST);
}

}  // namespace

std::optional<std::string> TFreedesktopTrash::moveToTrash(const std::string& path) {
  if (path.empty()) return systemReason(ENOENT);
  const std::string absolute = path.front() == '/' ? path : absoluteFromCurrentFolder(path);
  struct stat file;
  if (::lstat(absolute.c_str(), &file) != 0) return systemReason(errno);

  const std::string home = homeTrashPath();
  dev_t homeDevice;
  if (!home.empty() && deviceOfNearest(home, homeDevice) && homeDevice == file.st_dev) {
    if (const int error = makeFolders(home + "/files")) {
      return "the trash folder " + quotedPath(home) + " cannot be made. " + systemReason(error);
    }
    if (const int error = makeFolders(home + "/info")) {
      return "the trash folder " + quotedPath(home) + " cannot be made. " + systemReason(error);
    }
    return putIn({home, {}}, absolute, absolute);
  }

  // Another mount: its own trash, with the path written from the mount's top folder, so
  // that the file comes back wherever the disk is mounted next.
  std::unique_ptr<char, decltype(&std::free)> real(::realpath(parentOf(absolute).c_str(), nullptr),
                                                   &std::free);
  if (!real) return systemReason(errno);
  const std::string folder = real.get();
  const std::string topdir = topFolderOf(folder, file.st_dev);
  const auto trash = mountTrash(topdir);
  if (!trash) return kNoTrash;
  std::string relative = folder.size() > topdir.size()
                             ? folder.substr(topdir == "/" ? 1 : topdir.size() + 1) + "/"
                             : std::string();
  relative += absolute.substr(absolute.find_last_of('/') + 1);
  return putIn(*trash, absolute, relative);
}

}  // namespace tunevine
