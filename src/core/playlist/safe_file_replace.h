#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace tunevine {

// Replaces (or creates) a file as a whole: the content is written to a temporary file in
// the same folder, flushed to disk and renamed over the target. Until the rename nothing
// of the old file changes; on any failure the temporary file is removed.
//
// The writer appends its bytes to the sink's text and calls flushIfFull now and then (say
// after each record), so that the text goes out in large pieces.
class TReplacementSink {
 public:
  std::string& text() { return text_; }
  void flushIfFull() {
    if (text_.size() >= kFlushSize) flush();
  }

 private:
  friend class TSafeFileReplace;
  using TOut = std::function<void(std::string_view)>;
  static constexpr std::size_t kFlushSize = 1 << 20;

  explicit TReplacementSink(TOut out) : out_(std::move(out)) {
    text_.reserve(kFlushSize + (kFlushSize >> 2));
  }
  void flush() {
    out_(text_);
    text_.clear();
  }

  std::string text_;
  TOut out_;
};

class TSafeFileReplace {
 public:
  static void write(const std::string& target,
                    const std::function<void(TReplacementSink&)>& writer);
};

}  // namespace tunevine
