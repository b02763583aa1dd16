/*
 * Turns one stat() call into a comparable stamp; symbolic links are followed, so it describes the
 * link's target.
 */
#include "core/files/file_stamp.h"

#include <sys/stat.h>

namespace tunevine {

std::optional<TFileStamp> fileStampOf(const std::string& path) {
  struct stat info;
  if (path.empty() || ::stat(path.c_str(), &info) != 0) return std::nullopt;
  // Seconds are widened to 64 bits before multiplying: 2 s and 5 ns give 2000000005.
  const auto ns = [](const struct timespec& t) {
    return static_cast<std::int64_t>(t.tv_sec) * 1000000000 + t.tv_nsec;
  };
  return TFileStamp{static_cast<std::uint64_t>(info.st_dev),
                    static_cast<std::uint64_t>(info.st_ino),
                    static_cast<std::int64_t>(info.st_size), ns(info.st_mtim), ns(info.st_ctim)};
}

}  // namespace tunevine
