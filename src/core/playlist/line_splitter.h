#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace tunevine {

// Cuts a list file's bytes into lines. A line ends at LF; every CR is dropped; a Ctrl+Z
// ends the text of its line, and the whole file when it stands first in a line. Bytes may
// arrive in chunks of any size.
//
// A line longer than maxLineLength (counting the bytes it keeps, dropped CRs left out) ends
// the text at once, before more of it is held: input without line breaks would otherwise
// be gathered until memory runs out.
class TLineSplitter {
 public:
  // Called for each line; return false to stop. When owned is not null the line is the
  // whole of that string, which the sink may take (move) instead of copying the line.
  using TLineSink = std::function<bool(std::string_view line, std::string* owned)>;

  explicit TLineSplitter(TLineSink sink, std::size_t maxLineLength = std::string::npos)
      : sink_(std::move(sink)), maxLineLength_(maxLineLength) {}

  // Returns false once the text has ended (Ctrl+Z first in a line, the sink said stop, or a
  // line was too long).
  bool feed(std::string_view bytes);
  // The text after the last LF, if there is any.
  void finish();
  bool ended() const { return ended_; }
  // The text ended at a line longer than maxLineLength; that line was not passed on.
  bool lineTooLong() const { return lineTooLong_; }
  // What is kept so far of a line that has not ended.
  std::string_view pendingLine() const { return pending_; }
  // Lines are measured against this from the next byte on.
  void setMaxLineLength(std::size_t length) { maxLineLength_ = length; }

 private:
  bool emit(std::string_view line, std::string* owned);
  void takeSegment(std::string_view segment);
  bool emitPending();
  bool keep(std::string_view bytes);
  void stopTooLong();

  TLineSink sink_;
  std::size_t maxLineLength_;
  std::string pending_;
  bool pendingStarted_ = false;  // bytes of the current line were seen (even if all dropped)
  bool skippingToLineEnd_ = false;
  bool ended_ = false;
  bool lineTooLong_ = false;
};

}  // namespace tunevine
