/*
 * Gives the tag readers bytes by offset, from a descriptor or from memory, and keeps one buffered
 * stretch so that neighbouring small reads share a call. The two readers return short counts
 * instead of failing; TReadWindow turns a count too short for the request into an empty span.
 */
#include "core/intake/positioned_reader.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

namespace tunevine {

TFdReader::TFdReader(int fd) : fd_(fd) {
  struct stat info;
  if (::fstat(fd, &info) == 0 && info.st_size > 0) size_ = static_cast<std::uint64_t>(info.st_size);
}

std::size_t TFdReader::readAt(std::uint64_t offset, std::span<unsigned char> into) {
  std::size_t done = 0;
  while (done < into.size()) {
    // pread may give less than asked, so it is repeated until into is full, the file ends or an
    // error other than EINTR comes.
    const ssize_t got =
        ::pread(fd_, into.data() + done, into.size() - done, static_cast<off_t>(offset + done));
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) break;
    done += static_cast<std::size_t>(got);
  }
  return done;
}

std::size_t TMemoryReader::readAt(std::uint64_t offset, std::span<unsigned char> into) {
  if (offset >= bytes_.size()) return 0;
  const std::size_t count = std::min<std::size_t>(into.size(), bytes_.size() - offset);
  std::copy_n(bytes_.begin() + static_cast<std::ptrdiff_t>(offset), count, into.begin());
  return count;
}

// The span points into buffer_ and holds only until a later call refills it.
std::span<const unsigned char> TReadWindow::bytes(std::uint64_t offset, std::size_t count) {
  const std::uint64_t size = reader_.size();
  if (offset > size || count > size - offset) return {};
  if (offset < start_ || offset + count > start_ + buffer_.size()) {
    // A window from offset on, as long as the file allows: the next headers are most often
    // close behind.
    const std::uint64_t end = start_ + buffer_.size();
    // With a window ending at 16384 and a second size of 4096, offset 20480 still takes a full
    // window and 20481 a small one. The first read is never a jump.
    const bool jumped = !buffer_.empty() && (offset < start_ || offset > end + afterJumpSize_);
    const std::uint64_t wanted =
        std::max<std::uint64_t>(count, jumped ? afterJumpSize_ : windowSize_);
    buffer_.resize(static_cast<std::size_t>(std::min(wanted, size - offset)));
    buffer_.resize(reader_.readAt(offset, buffer_));
    start_ = offset;
    if (buffer_.size() < count) return {};
  }
  return std::span<const unsigned char>(buffer_).subspan(static_cast<std::size_t>(offset - start_),
                                                         count);
}

}  // namespace tunevine
