#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <utility>

namespace tunevine {

// Collects a text made of many small pieces and hands it on in large ones, so that the
// system is called once per megabyte rather than once per line. A piece that is large by
// itself (a field of many megabytes) is handed on as it is, uncopied.
class TTextSink {
 public:
  using TOut = std::function<void(std::string_view)>;
  static constexpr std::size_t kPieceSize = 1 << 20;

  explicit TTextSink(TOut out) : out_(std::move(out)) {}

  void append(std::string_view bytes) {
    if (bytes.size() < kPieceSize) {
      text_.append(bytes);
      return;
    }
    flush();
    out_(bytes);
  }
  void append(char c) { text_ += c; }
  // Called now and then (say after each record): hands the text on once it is large.
  void flushIfFull() {
    if (text_.size() >= kPieceSize) flush();
  }
  void flush() {
    if (text_.empty()) return;
    out_(text_);
    text_.clear();
  }

 private:
  std::string text_;
  TOut out_;
};

}  // namespace tunevine
