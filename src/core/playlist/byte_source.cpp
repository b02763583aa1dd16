/*
 * Gives the list reader its bytes from memory or from a descriptor, both returning 0 at the end.
 */
#include "core/playlist/byte_source.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace tunevine {

std::ptrdiff_t TMemorySource::read(char* buffer, std::size_t size) {
  const std::size_t count = std::min(size, bytes_.size());
  if (count) std::memcpy(buffer, bytes_.data(), count);
  bytes_.remove_prefix(count);
  return static_cast<std::ptrdiff_t>(count);
}

std::ptrdiff_t TDescriptorSource::read(char* buffer, std::size_t size) {
  for (;;) {
    const ssize_t got = ::read(fd_, buffer, size);
    if (got >= 0) return got;
    // A read interrupted by a signal is tried again; other errors are kept for lastError().
    if (errno != EINTR) {
      lastError_ = errno;
      return got;
    }
  }
}

}  // namespace tunevine
