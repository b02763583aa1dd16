#pragma once

#include <string>
#include <string_view>

namespace tunevine {

// A copy of a list's old text, on the disk before the list is written over in place, so
// that a crash or a kill in the middle of that write leaves the old text to be found: beside
// the list as "NAME.tunevine-backup" when its folder takes a new file, otherwise in the
// user's cache folder ($XDG_CACHE_HOME, or ~/.cache, under tunevine/backups), or at last in
// the temporary folder ($TMPDIR or /tmp). A copy left by an earlier save is never written
// over: the next free "-2", "-3"... name is taken.
//
// The copy stays unless discard() is called, which the save does once the new text is on
// the disk or the old one was put back.
class TOldTextBackup {
 public:
  // Writes text and flushes it (and its name) to the disk. Throws TSystemError naming the
  // list and why no copy could be kept anywhere.
  static TOldTextBackup keep(const std::string& listPath, std::string_view text);

  TOldTextBackup(TOldTextBackup&& other) noexcept;
  TOldTextBackup& operator=(TOldTextBackup&&) = delete;
  TOldTextBackup(const TOldTextBackup&) = delete;
  ~TOldTextBackup() = default;

  const std::string& path() const { return path_; }
  void discard();

 private:
  explicit TOldTextBackup(std::string path) : path_(std::move(path)) {}
  std::string path_;
};

// The folder backups go to when the list's own folder takes none; empty when the user has
// no home to find it by.
std::string userBackupFolder();

}  // namespace tunevine
