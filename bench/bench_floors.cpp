/*
 * Walks a folder tree with bare system calls, as the least work a real walk can be timed against.
 * Each walk wraps the descriptor it is given in a directory stream, recurses into subfolders
 * opened relative to that stream, and closes stream and descriptor together at the end. A folder
 * that cannot be opened throws, since a walk that skipped it would seem faster than it is.
 */
#include "bench/bench_floors.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "bench/bench_measures.h"

namespace tunevine::bench {

namespace {

// Only the last dot counts, and so does case: "a.MP3" is not an audio name here.
bool isAudioName(const char* name) {
  const char* dot = std::strrchr(name, '.');
  return dot && (std::strcmp(dot, ".mp3") == 0 || std::strcmp(dot, ".wma") == 0 ||
                 std::strcmp(dot, ".wav") == 0);
}

bool isDotOrDotDot(const char* name) {
  return std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0;
}

DIR* openListing(int folderFd) {
  DIR* folder = ::fdopendir(folderFd);
  if (!folder) throw TWrongResult("the plain walk could not list a folder");
  return folder;
}

int openSubfolder(DIR* folder, const char* name) {
  const int sub = ::openat(::dirfd(folder), name, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (sub < 0) throw TWrongResult(std::string("the plain walk could not open ") + name);
  return sub;
}

}  // namespace

std::size_t plainTagWalk(int folderFd, unsigned& checksum) {
  DIR* folder = openListing(folderFd);
  std::size_t files = 0;
  while (const dirent* entry = ::readdir(folder)) {
    const char* name = entry->d_name;
    if (entry->d_type == DT_DIR) {
      // Entering "." would list this same folder again without end, and ".." would climb out of
      // the tree.
      if (isDotOrDotDot(name)) continue;
      files += plainTagWalk(openSubfolder(folder, name), checksum);
    } else if (isAudioName(name)) {
      const int fd = ::openat(::dirfd(folder), name, O_RDONLY | O_CLOEXEC);
      if (fd < 0) throw TWrongResult(std::string("the plain walk could not open ") + name);
      struct stat info;
      unsigned char block[128] = {};
      // A file shorter than 128 bytes is read from its start and leaves block[127] at 0, so it
      // adds nothing to the checksum.
      if (::fstat(fd, &info) == 0) {
        (void)::pread(fd, block, sizeof block, std::max<off_t>(0, info.st_size - 128));
      }
      ::close(fd);
      checksum += block[127];
      ++files;
    }
  }
  ::closedir(folder);
  return files;
}

std::size_t plainNameWalk(int folderFd) {
  DIR* folder = openListing(folderFd);
  std::size_t files = 0;
  while (const dirent* entry = ::readdir(folder)) {
    if (entry->d_type == DT_DIR) {
      if (!isDotOrDotDot(entry->d_name)) {
        files += plainNameWalk(openSubfolder(folder, entry->d_name));
      }
    } else {
      ++files;
    }
  }
  ::closedir(folder);
  return files;
}

}  // namespace tunevine::bench
