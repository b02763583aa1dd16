#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace tunevine {

// Where the list reader takes its bytes from: an open file, or memory in tests and fuzzing.
class IByteSource {
 public:
  virtual ~IByteSource() = default;
  // Up to size bytes into buffer; 0 at the end; -1 on a failure, with errno set.
  virtual std::ptrdiff_t read(char* buffer, std::size_t size) = 0;
};

class TMemorySource : public IByteSource {
 public:
  explicit TMemorySource(std::string_view bytes) : bytes_(bytes) {}
  std::ptrdiff_t read(char* buffer, std::size_t size) override;

 private:
  std::string_view bytes_;
};

// Reads an open file descriptor; does not own it.
class TDescriptorSource : public IByteSource {
 public:
  explicit TDescriptorSource(int fd) : fd_(fd) {}
  std::ptrdiff_t read(char* buffer, std::size_t size) override;
  int lastError() const { return lastError_; }

 private:
  int fd_;
  int lastError_ = 0;
};

}  // namespace tunevine
