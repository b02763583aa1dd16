#pragma once

#include <sys/stat.h>

#include <cerrno>
#include <optional>
#include <string>
#include <string_view>

namespace tunevine {

// A file system without permission bits (FAT and exFAT, above all through FUSE) refuses a
// change of a file's mode with one of these; the file is then as private and as whole as
// the file system allows, which is no reason to fail a save or a copy. Our own new file
// cannot be refused a mode for want of rights, so EPERM means the same.
inline bool modeBitsUnsupported(int error) {
  return error == ENOSYS || error == EOPNOTSUPP || error == ENOTSUP || error == EPERM;
}

// A new file written in a folder and put in place under its final name only when it is
// whole. Where the file system allows it the file has no name at all until then
// (O_TMPFILE), so a process killed while writing leaves nothing behind; elsewhere it has
// a short hidden name, which the destructor removes. Either way the name stays short, so
// that a list named close to the system's limit on name length can still be saved.
class TTemporaryFile {
 public:
  // Creates the file in folder, or gives nullopt with errno set. Without unnamedAllowed it
  // has a hidden name from the start, as where the file system has no unnamed files.
  static std::optional<TTemporaryFile> create(const std::string& folder,
                                              bool unnamedAllowed = true);

  // Removes the hidden files that processes of this user left in folder and that are gone
  // (killed while they wrote): where files cannot be unnamed, what a kill leaves behind.
  // Best effort; a file of a process that still runs is kept.
  static void removeLeftovers(const std::string& folder);

  TTemporaryFile(TTemporaryFile&& other) noexcept;
  TTemporaryFile& operator=(TTemporaryFile&&) = delete;
  TTemporaryFile(const TTemporaryFile&) = delete;
  ~TTemporaryFile();

  // The open file, for writing it by other means (a kernel copy, its times).
  int fd() const { return fd_; }
  // False while the file has no name at all.
  bool named() const { return !name_.empty(); }

  // These return 0 or the errno of the failure.
  int keepOwnerAndModeOf(const struct stat& old);
  int write(std::string_view bytes);
  // Flushes the file to disk (unless the caller did already) and closes it.
  int finish(bool flush = true);
  // Renames the finished file over (or to) path; on a failure nothing changed at path.
  int placeAs(const std::string& path);
  // For a file whose content is on disk already: gives it the name path only while no file
  // has that name (EEXIST otherwise, and the file stays as it was), and closes it. A file
  // still without a name is linked there straight from its descriptor, so it is never seen
  // under another name.
  int linkAs(const std::string& path);

 private:
  TTemporaryFile(std::string folder, int fd, std::string name);
  int giveName();
  int linkDescriptorAs(const std::string& path) const;

  std::string folder_;
  int fd_ = -1;
  std::string name_;  // empty while the file has no name
  off_t written_ = 0;
};

}  // namespace tunevine
