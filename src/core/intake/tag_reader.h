#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/app/path_style.h"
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

// What one open tells of a file: whether an ordinary file is there, its tag block (the
// empty TTagInfo when not), and the errno of a file that exists but could not be opened
// (0 otherwise). Answers as fileExists and readtag would, with one open instead of a stat
// and an open. name is a NUL-terminated path, absolute or from the current folder.
struct TTagProbe {
  bool exists = false;
  TTagInfo tag;
  int openError = 0;
};
TTagProbe probeTag(const char* name);
// The same for a name in the folder open at folderFd (or AT_FDCWD).
TTagProbe probeTagAt(int folderFd, const char* name);

// Reads the tag block of the file at path: one open, one read of at most 128 bytes from 128
// bytes before the end (a shorter file is read whole, zeros after it). No ordinary file at
// the path, or a name checkfilename rejects, gives the empty TTagInfo. A file that exists but
// cannot be opened throws TSystemError naming the path and the system's reason.
TTagInfo readtag(std::string_view path, PathStyle style = kNativePathStyle);

}  // namespace tunevine
