#pragma once

#include <streambuf>

namespace tunevine::cli {

// The tool's standard output: a stream buffer over a file descriptor that keeps the first
// failure's errno, so that a full disk or a closed pipe is reported instead of ignored.
class TDescriptorOutput : public std::streambuf {
 public:
  explicit TDescriptorOutput(int fd);
  ~TDescriptorOutput() override;
  TDescriptorOutput(const TDescriptorOutput&) = delete;
  TDescriptorOutput& operator=(const TDescriptorOutput&) = delete;

  // Writes what is left and closes the descriptor. Returns the errno of the first failure
  // of a write or of the close, or 0.
  int finish();

 protected:
  int_type overflow(int_type c) override;
  std::streamsize xsputn(const char* bytes, std::streamsize count) override;
  int sync() override;

 private:
  bool writeAll(const char* bytes, std::size_t count);
  bool flushBuffer();

  static constexpr std::size_t kBufferSize = 1 << 16;
  int fd_;
  int error_ = 0;
  char buffer_[kBufferSize];
};

}  // namespace tunevine::cli
