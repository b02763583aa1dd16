#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace tunevine {

// Reads of an open file at given offsets. The own tag readers read through it so that a test
// can count what they read.
class IPositionedReader {
 public:
  virtual ~IPositionedReader() = default;
  // Fills into from offset on; fewer bytes at the end of the file or on a failed read.
  virtual std::size_t readAt(std::uint64_t offset, std::span<unsigned char> into) = 0;
  virtual std::uint64_t size() const = 0;
};

// An open descriptor, read with pread; the size is taken once, when it is made.
class TFdReader final : public IPositionedReader {
 public:
  explicit TFdReader(int fd);
  std::size_t readAt(std::uint64_t offset, std::span<unsigned char> into) override;
  std::uint64_t size() const override { return size_; }

 private:
  int fd_;
  std::uint64_t size_ = 0;
};

// Bytes held in memory, read as a file (a tag undone of its unsynchronisation).
class TMemoryReader final : public IPositionedReader {
 public:
  explicit TMemoryReader(std::vector<unsigned char> bytes) : bytes_(std::move(bytes)) {}
  std::size_t readAt(std::uint64_t offset, std::span<unsigned char> into) override;
  std::uint64_t size() const override { return bytes_.size(); }

 private:
  std::vector<unsigned char> bytes_;
};

// The bytes of a stretch of the file, read in windows of at least a given size so that the
// small headers of a walk cost one read per window rather than one each. A read that lands
// well past the window (after a body passed over) takes a window of the second size: what
// is wanted there is most often one header before the next body to pass over.
class TReadWindow {
 public:
  TReadWindow(IPositionedReader& reader, std::size_t windowSize, std::size_t afterJumpSize = 0)
      : reader_(reader),
        windowSize_(windowSize),
        afterJumpSize_(afterJumpSize > 0 ? afterJumpSize : windowSize) {}
  // The count bytes at offset, or an empty span when the file ends before them.
  std::span<const unsigned char> bytes(std::uint64_t offset, std::size_t count);
  IPositionedReader& reader() { return reader_; }

 private:
  IPositionedReader& reader_;
  std::size_t windowSize_;
  std::size_t afterJumpSize_;
  std::uint64_t start_ = 0;
  std::vector<unsigned char> buffer_;  // the bytes read from start_ on
};

}  // namespace tunevine
