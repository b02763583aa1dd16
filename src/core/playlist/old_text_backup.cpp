/*
 * Puts a list's old text on the disk under a free name and removes that copy on request. keep()
 * tries up to three folders in turn, and a copy counts as kept once its file has been written,
 * flushed and closed. Failures travel as errno values and are gathered into one message, thrown
 * when the last folder fails too. The returned object holds just the path and its destructor
 * leaves the file alone, so the copy goes away only through discard().
 */
#include "core/playlist/old_text_backup.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <utility>
#include <vector>

#include "core/app/system_error.h"
#include "core/files/path_style.h"
#include "core/files/unique_fd.h"

namespace tunevine {

namespace {

constexpr std::string_view kSuffix = ".tunevine-backup";
constexpr int kNameAttempts = 100;
// Room for the suffix and a number within the usual limit of 255 bytes on a name.
constexpr std::size_t kLongestKeptName = 255 - 24;

// Gives 0 or an errno. A write may take fewer bytes than asked, so the loop goes on with the rest,
// and one interrupted by a signal is tried again.
int writeAll(int fd, std::string_view text) {
  while (!text.empty()) {
    const ssize_t done = ::write(fd, text.data(), text.size());
    if (done < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    text.remove_prefix(static_cast<std::size_t>(done));
  }
  return 0;
}

// So that the copy's name, not only its bytes, survives a crash.
void syncFolder(const std::string& folder) {
  TUniqueFd fd(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (fd.get() >= 0) ::fsync(fd.get());
}

// Writes text to a new file NAME.tunevine-backup (or -2, -3...) in folder; gives 0 and the
// path, or the errno of the failure, leaving nothing behind.
int writeNewCopy(const std::string& folder, std::string_view name, std::string_view text,
                 std::string& path) {
  // The name is cut to 231 bytes. The suffix takes 16 and the longest number, "-100", takes 4, so
  // the result stays within 251.
  const std::string stem = joinPath(PathStyle::posix, folder, name.substr(0, kLongestKeptName));
  for (int attempt = 1; attempt <= kNameAttempts; ++attempt) {
    path = stem;
    path += kSuffix;
    if (attempt > 1) path += "-" + std::to_string(attempt);
    // O_EXCL makes the search for a free name and the creation one step: a taken name fails with
    // EEXIST and the next number is tried, so no existing file is opened. Mode 0600 keeps the text
    // to the user, whatever the list's own mode is.
    TUniqueFd fd(::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
    if (fd.get() < 0) {
      if (errno == EEXIST) continue;
      return errno;
    }
    int error = writeAll(fd.get(), text);
    if (error == 0 && ::fsync(fd.get()) != 0) error = errno;
    // release() hands the descriptor over, so that the error of close is seen here and the
    // destructor does not close it again.
    if (error == 0 && ::close(fd.release()) != 0) error = errno;
    if (error != 0) {
      ::unlink(path.c_str());
      return error;
    }
    syncFolder(folder);
    return 0;
  }
  return EEXIST;
}

// Makes the folder and the missing ones above it, each for the user alone.
int makeFolders(const std::string& folder) {
  // For "/a/b" this makes "/a", then "/a/b"; starting at 1 skips the root. A part that exists
  // already is no error.
  for (std::size_t at = 1; at <= folder.size(); ++at) {
    if (at < folder.size() && folder[at] != '/') continue;
    const std::string part = folder.substr(0, at);
    if (::mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) return errno;
  }
  return 0;
}

std::string homeFolder() {
  // A HOME that is unset or not absolute is passed over for the password entry of the effective
  // user; empty when that gives no absolute path either.
  if (const char* home = std::getenv("HOME"); home && *home == '/') return home;
  std::vector<char> buffer(16384);
  struct passwd entry;
  struct passwd* found = nullptr;
  if (::getpwuid_r(::geteuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found &&
      found->pw_dir && *found->pw_dir == '/') {
    return found->pw_dir;
  }
  return {};
}

}  // namespace

std::string userBackupFolder() {
  std::string cache;
  if (const char* xdg = std::getenv("XDG_CACHE_HOME"); xdg && *xdg == '/') {
    cache = xdg;
  } else {
    const std::string home = homeFolder();
    if (home.empty()) return {};
    cache = joinPath(PathStyle::posix, home, ".cache");
  }
  return joinPath(PathStyle::posix, cache, "tunevine/backups");
}

std::string temporaryFolder() {
  if (const char* tmp = std::getenv("TMPDIR"); tmp && *tmp == '/') return tmp;
  return "/tmp";
}

TOldTextBackup TOldTextBackup::keep(const std::string& listPath, std::string_view text) {
  const std::string_view name = namePartOf(PathStyle::posix, listPath);
  std::string folder(folderWithSeparatorOf(PathStyle::posix, listPath));
  // A bare file name has no folder part and means the current folder.
  if (folder.empty()) folder = ".";
  std::string path;
  const int besideError = writeNewCopy(folder, name, text, path);
  if (besideError == 0) return TOldTextBackup(std::move(path));
  std::string why =
      "No copy of its old text could be kept beside it (" + systemReason(besideError) + ")";

  const std::string cache = userBackupFolder();
  if (!cache.empty()) {
    int cacheError = makeFolders(cache);
    // Reusing path is fine after a failed try, since writeNewCopy builds it anew for each name.
    if (cacheError == 0) cacheError = writeNewCopy(cache, name, text, path);
    if (cacheError == 0) return TOldTextBackup(std::move(path));
    why += ", in \"" + cache + "\" (" + systemReason(cacheError) + ")";
  }
  // Last, where any user may write: lost at a restart, but there through a crash.
  const std::string temporary = temporaryFolder();
  const int temporaryError = writeNewCopy(temporary, name, text, path);
  if (temporaryError == 0) return TOldTextBackup(std::move(path));
  why += " nor in \"" + temporary + "\" (" + systemReason(temporaryError) + ")";
  throwFileError("Cannot write file", listPath, why + ", so it was left as it was");
}

// The moved-from object is left with an empty path, so a discard() on it cannot delete the copy
// the new owner holds.
TOldTextBackup::TOldTextBackup(TOldTextBackup&& other) noexcept
    : path_(std::exchange(other.path_, {})) {}

void TOldTextBackup::discard() {
  if (!path_.empty()) ::unlink(path_.c_str());
  // With the path cleared, a second call does nothing.
  path_.clear();
}

}  // namespace tunevine
