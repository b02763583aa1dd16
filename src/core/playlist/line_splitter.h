#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace tunevine {

// Cuts a list file's bytes into lines. A line ends at LF; every CR is dropped; a Ctrl+Z
// ends the text of its line, and the whole file when it stands first in a line. Lines
// have no length limit. Bytes may arrive in chunks of any size.
class TLineSplitter {
 public:
  // Called for each line; return false to stop. When owned is not null the line is the
  // whole of that string, which the sink may take (move) instead of copying the line.
  using TLineSink = std::function<bool(std::string_view line, std::string* owned)>;

  explicit TLineSplitter(TLineSink sink) : sink_(std::move(sink)) {}

  // Returns false once the text has ended (Ctrl+Z first in a line, or the sink said stop).
  bool feed(std::string_view bytes);
  // The text after the last LF, if there is any.
  void finish();
  bool ended() const { return ended_; }

 private:
  bool emit(std::string_view line, std::string* owned);
  void takeSegment(std::string_view segment);
  bool emitPending();

  TLineSink sink_;
  std::string pending_;
  bool pendingStarted_ = false;  // bytes of the current line were seen (even if all dropped)
  bool skippingToLineEnd_ = false;
  bool ended_ = false;
};

}  // namespace tunevine
