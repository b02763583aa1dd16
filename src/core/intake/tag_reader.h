#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "core/files/path_style.h"
#include "core/intake/genre_names.h"

namespace tunevine {

inline constexpr std::size_t kTagBlockSize = 128;

// The fields of a file's last 128 bytes, split as an ID3v1 tag. Texts are raw bytes up to
// the first zero of their range. The empty value (a file not read) has Genre 147.
struct TTagInfo {
  std::string Id;
  std::string Title;
  std::string Artist;
  std::string Album;
  std::string Year;
  std::string Comment;
  std::uint8_t Genre = kUnknownGenre;

  std::string_view GenreName() const { return GenreNames[Genre]; }
  friend bool operator==(const TTagInfo&, const TTagInfo&) = default;
};

// Splits a block into fields; the block is not tested for "TAG". Genre above 147 is 147.
TTagInfo splitTagBlock(const std::array<unsigned char, kTagBlockSize>& block);

// True when the name part of the path holds no character a file name may not hold. On
// posix every byte but "/" (which cannot be in a name part) and NUL is allowed; the windows
// style forbids ? / \ * : " > < |.
bool checkfilename(std::string_view path, PathStyle style = kNativePathStyle);

// What one open tells of a file: whether an ordinary file is there, and the errno of one
// that exists but could not be opened (0 otherwise). name is a NUL-terminated path,
// absolute or from the folder open at folderFd (or AT_FDCWD). When it opens and is an
// ordinary file, read is given the open descriptor; it stays open until read returns.
struct TOpenProbe {
  bool exists = false;
  int openError = 0;
};
TOpenProbe probeOpenFileAt(int folderFd, const char* name, const std::function<void(int)>& read);

// The last 128 bytes of an open file (a shorter file whole, zeros after it).
std::array<unsigned char, kTagBlockSize> readTagBlock(int fd);

// Reads the tag block of the file at path: one open, one read of at most 128 bytes from 128
// bytes before the end (a shorter file is read whole, zeros after it). No ordinary file at
// the path, or a name checkfilename rejects, gives the empty TTagInfo. A file that exists but
// cannot be opened throws TSystemError naming the path and the system's reason.
TTagInfo readTagBlockOf(std::string_view path, PathStyle style = kNativePathStyle);

// The reader's name as the program has always called it.
inline TTagInfo readtag(std::string_view path, PathStyle style = kNativePathStyle) {
  return readTagBlockOf(path, style);
}

}  // namespace tunevine
