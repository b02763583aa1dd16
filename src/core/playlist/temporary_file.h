#pragma once

#include <sys/stat.h>

#include <optional>
#include <string>
#include <string_view>

namespace tunevine {

// A new file written in a folder and put in place under its final name only when it is
// whole. Where the file system allows it the file has no name at all until then
// (O_TMPFILE), so a process killed while writing leaves nothing behind; elsewhere it has
// a short hidden name, which the destructor removes. Either way the name stays short, so
// that a list named close to the system's limit on name length can still be saved.
class TTemporaryFile {
 public:
  // Creates the file in folder, or gives nullopt with errno set.
  static std::optional<TTemporaryFile> create(const std::string& folder);

  TTemporaryFile(TTemporaryFile&& other) noexcept;
  TTemporaryFile& operator=(TTemporaryFile&&) = delete;
  TTemporaryFile(const TTemporaryFile&) = delete;
  ~TTemporaryFile();

  // These return 0 or the errno of the failure.
  int keepOwnerAndModeOf(const struct stat& old);
  int write(std::string_view bytes);
  // Flushes the file to disk and closes it.
  int finish();
  // Renames the finished file over (or to) path; on a failure nothing changed at path.
  int placeAs(const std::string& path);

 private:
  TTemporaryFile(std::string folder, int fd, std::string name);
  int giveName();

  std::string folder_;
  int fd_ = -1;
  std::string name_;  // empty while the file has no name
  off_t written_ = 0;
};

}  // namespace tunevine
