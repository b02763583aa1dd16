#include "core/playlist/line_splitter.h"

#include <cstring>

#include "core/app/byte_scan.h"
#include "core/playlist/m3u_format.h"

namespace tunevine {

bool TLineSplitter::emit(std::string_view line, std::string* owned) {
  if (line.size() > maxLineLength_) {
    stopTooLong();
  } else if (!sink_(line, owned)) {
    ended_ = true;
  }
  return !ended_;
}

void TLineSplitter::stopTooLong() {
  lineTooLong_ = true;
  ended_ = true;
  std::string().swap(pending_);
}

// Adds bytes to the line being built, unless the line would pass the limit.
bool TLineSplitter::keep(std::string_view bytes) {
  // pending_ never holds more than the limit, so the subtraction cannot wrap.
  if (bytes.size() > maxLineLength_ - pending_.size()) {
    stopTooLong();
    return false;
  }
  pending_.append(bytes);
  return true;
}

// Adds the bytes of one line (no LF among them) to the line being built, a run between
// two dropped bytes at a time.
void TLineSplitter::takeSegment(std::string_view segment) {
  if (!segment.empty()) pendingStarted_ = true;
  while (!segment.empty() && !skippingToLineEnd_) {
    const std::size_t run = findFirstOf<'\r', kCtrlZ>(segment);
    if (!keep(segment.substr(0, run))) return;
    if (run == segment.size()) return;
    const char dropped = segment[run];
    segment.remove_prefix(run + 1);
    if (dropped == kCtrlZ) {
      if (pending_.empty()) {
        ended_ = true;
        return;
      }
      skippingToLineEnd_ = true;
    }
  }
}

bool TLineSplitter::emitPending() {
  const bool carryOn = emit(pending_, &pending_);
  pending_.clear();
  pendingStarted_ = false;
  skippingToLineEnd_ = false;
  return carryOn;
}

bool TLineSplitter::feed(std::string_view bytes) {
  while (!ended_ && !bytes.empty()) {
    if (!pendingStarted_) {
      // The usual case, a whole line inside the chunk whose only CR is the one before its
      // LF and that holds no Ctrl+Z: told by one scan for the three bytes, and passed on
      // uncopied.
      const std::size_t special = findFirstOf<'\n', '\r', kCtrlZ>(bytes);
      if (special == bytes.size()) {
        // The start of a line that goes on in the next chunk, with nothing to drop.
        pendingStarted_ = true;
        return keep(bytes);
      }
      const bool crLf =
          bytes[special] == '\r' && special + 1 < bytes.size() && bytes[special + 1] == '\n';
      if (bytes[special] == '\n' || crLf) {
        const bool carryOn = emit(bytes.substr(0, special), nullptr);
        bytes.remove_prefix(special + (crLf ? 2 : 1));
        if (!carryOn) break;
        continue;
      }
    }
    const void* lf = std::memchr(bytes.data(), '\n', bytes.size());
    const std::size_t segmentEnd =
        lf ? static_cast<std::size_t>(static_cast<const char*>(lf) - bytes.data()) : bytes.size();
    takeSegment(bytes.substr(0, segmentEnd));
    bytes.remove_prefix(lf ? segmentEnd + 1 : segmentEnd);
    if (ended_ || !lf) continue;
    if (!emitPending()) break;
  }
  return !ended_;
}

void TLineSplitter::finish() {
  if (ended_ || !pendingStarted_) return;
  emitPending();
  ended_ = true;
}

}  // namespace tunevine
