#include "cli/descriptor_output.h"

#include <unistd.h>

#include <cerrno>

namespace tunevine::cli {

TDescriptorOutput::TDescriptorOutput(int fd) : fd_(fd) {
  setp(buffer_, buffer_ + kBufferSize);
}

TDescriptorOutput::~TDescriptorOutput() {
  if (fd_ >= 0) flushBuffer();
}

bool TDescriptorOutput::writeAll(const char* bytes, std::size_t count) {
  // After a failure nothing more is tried: the output is broken, and the first reason is
  // the one to tell.
  while (count > 0 && error_ == 0) {
    const ssize_t done = ::write(fd_, bytes, count);
    if (done < 0) {
      if (errno != EINTR) error_ = errno;
      continue;
    }
    bytes += done;
    count -= static_cast<std::size_t>(done);
  }
  return error_ == 0;
}

bool TDescriptorOutput::flushBuffer() {
  const bool written = writeAll(pbase(), static_cast<std::size_t>(pptr() - pbase()));
  setp(buffer_, buffer_ + kBufferSize);
  return written;
}

TDescriptorOutput::int_type TDescriptorOutput::overflow(int_type c) {
  if (!flushBuffer()) return traits_type::eof();
  if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
  *pptr() = traits_type::to_char_type(c);
  pbump(1);
  return c;
}

std::streamsize TDescriptorOutput::xsputn(const char* bytes, std::streamsize count) {
  const auto size = static_cast<std::size_t>(count);
  if (size <= static_cast<std::size_t>(epptr() - pptr())) {
    traits_type::copy(pptr(), bytes, size);
    pbump(static_cast<int>(size));
    return count;
  }
  // A large piece goes out as it is, after what is waiting.
  if (!flushBuffer() || !writeAll(bytes, size)) return 0;
  return count;
}

int TDescriptorOutput::sync() {
  return flushBuffer() ? 0 : -1;
}

int TDescriptorOutput::finish() {
  flushBuffer();
  // Some file systems (NFS) tell of a failed write only when the file is closed.
  if (::close(fd_) != 0 && error_ == 0 && errno != EINTR) error_ = errno;
  fd_ = -1;
  return error_;
}

}  // namespace tunevine::cli
