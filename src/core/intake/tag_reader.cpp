/*
 * Reads the last 128 bytes of an ordinary file and cuts them into the fixed-width fields of an
 * ID3v1 tag. readTagBlockOf checks the path and has probeOpenFileAt open it; while the descriptor
 * is open, the callback passes what readTagBlock gives to splitTagBlock. Nothing is kept between
 * calls, and a failed open travels as an errno value in the probe until readTagBlockOf turns it
 * into an exception.
 */
#include "core/intake/tag_reader.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <string>

#include "core/app/system_error.h"
#include "core/files/unique_fd.h"

namespace tunevine {

namespace {

std::string textField(const std::array<unsigned char, kTagBlockSize>& block, std::size_t offset,
                      std::size_t width) {
  const char* begin = reinterpret_cast<const char*>(block.data()) + offset;
  // A field that fills its whole width has no zero; find then returns the end, so the text cannot
  // run into the next field.
  const char* end = std::find(begin, begin + width, '\0');
  return std::string(begin, end);
}

}  // namespace

TTagInfo splitTagBlock(const std::array<unsigned char, kTagBlockSize>& block) {
  TTagInfo tag;
  tag.Id = textField(block, 0, 3);
  tag.Title = textField(block, 3, 30);
  tag.Artist = textField(block, 33, 30);
  tag.Album = textField(block, 63, 30);
  tag.Year = textField(block, 93, 4);
  tag.Comment = textField(block, 97, 30);
  tag.Genre = std::min<std::uint8_t>(block[127], kUnknownGenre);
  return tag;
}

bool checkfilename(std::string_view path, PathStyle style) {
  if (style == PathStyle::posix) return true;
  return namePartOf(style, path).find_first_of("?/\\*:\"><|") == std::string_view::npos;
}

TOpenProbe probeOpenFileAt(int folderFd, const char* name, const std::function<void(int)>& read) {
  TOpenProbe probe;
  // Non-blocking so that a FIFO cannot stall a caller; it is no ordinary file anyway.
  TUniqueFd fd(::openat(folderFd, name, O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
  struct stat info;
  if (fd.get() < 0) {
    // Saved at once because fstatat below may overwrite errno.
    const int openError = errno;
    probe.exists = ::fstatat(folderFd, name, &info, 0) == 0 && S_ISREG(info.st_mode);
    if (probe.exists) probe.openError = openError;
    return probe;
  }
  if (::fstat(fd.get(), &info) != 0) {
    probe.exists = true;
    probe.openError = errno;
    return probe;
  }
  if (!S_ISREG(info.st_mode)) return probe;
  probe.exists = true;
  read(fd.get());
  return probe;
}

std::array<unsigned char, kTagBlockSize> readTagBlock(int fd) {
  std::array<unsigned char, kTagBlockSize> block{};
  struct stat info;
  if (::fstat(fd, &info) != 0) return block;
  const off_t size = info.st_size;
  // A file of 1000 bytes is read from offset 872, one of 50 bytes from 0, which leaves the last 78
  // bytes of the block zero.
  const off_t at = size >= static_cast<off_t>(kTagBlockSize) ? size - kTagBlockSize : 0;
  (void)::pread(fd, block.data(), block.size(), at);
  return block;
}

TTagInfo readTagBlockOf(std::string_view path, PathStyle style) {
  // A NUL inside the path would end the C string early, and a different file would be opened.
  if (path.empty() || path.find('\0') != std::string_view::npos) return {};
  if (!checkfilename(path, style)) return {};
  TTagInfo tag;
  const TOpenProbe probe = probeOpenFileAt(AT_FDCWD, std::string(path).c_str(), [&tag](int fd) {
    tag = splitTagBlock(readTagBlock(fd));
  });
  if (probe.openError != 0) throwFileError("Cannot open file", path, probe.openError);
  return tag;
}

}  // namespace tunevine
