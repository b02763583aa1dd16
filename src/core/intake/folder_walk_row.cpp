#include "core/intake/folder_walk_row.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>

#include "core/app/file_exists.h"

namespace tunevine {

TPlaylistRow audioFileRow(std::string_view caption, std::string_view location, TRowStatus status,
                          const TTagInfo& tag) {
  const TPlaylistRow::TSubItems subItems = {
      std::string_view(), tag.Artist,  tag.Title,       tag.Id,   tag.Album,
      tag.Year,           tag.Comment, tag.GenreName(), location,
  };
  return TPlaylistRow(caption, subItems, status);
}

TAudioFileProbe probeAudioFile(const char* name) {
  TAudioFileProbe probe;
  // Non-blocking so that a FIFO cannot stall the walk; it is no ordinary file anyway.
  const int fd = ::open(name, O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) {
    const int error = errno;
    probe.exists = fileExists(name);
    if (probe.exists) probe.openError = error;
    return probe;
  }
  struct stat info;
  if (::fstat(fd, &info) != 0) {
    probe.exists = true;
    probe.openError = errno;
  } else if (S_ISREG(info.st_mode)) {
    probe.exists = true;
    std::array<unsigned char, kTagBlockSize> block{};
    const off_t from = std::max<off_t>(0, info.st_size - static_cast<off_t>(kTagBlockSize));
    // A failed or short read is no error: the block keeps zeros where nothing came.
    (void)::pread(fd, block.data(), block.size(), from);
    probe.tag = splitTagBlock(block);
  }
  ::close(fd);
  return probe;
}

}  // namespace tunevine
