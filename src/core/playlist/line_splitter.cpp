#include "core/playlist/line_splitter.h"

#include <cstring>

#include "core/app/byte_scan.h"
#include "core/playlist/m3u_format.h"

namespace tunevine {

namespace {

bool contains(std::string_view text, char c) {
  return !text.empty() && std::memchr(text.data(), c, text.size()) != nullptr;
}

}  // namespace

bool TLineSplitter::emit(std::string_view line, std::string* owned) {
  if (!sink_(line, owned)) ended_ = true;
  return !ended_;
}

// Adds the bytes of one line (no LF among them) to the line being built, a run between
// two dropped bytes at a time.
void TLineSplitter::takeSegment(std::string_view segment) {
  if (!segment.empty()) pendingStarted_ = true;
  while (!segment.empty() && !skippingToLineEnd_) {
    const std::size_t run = findFirstOf<'\r', kCtrlZ>(segment);
    pending_.append(segment.substr(0, run));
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
    const void* lf = std::memchr(bytes.data(), '\n', bytes.size());
    const std::size_t segmentEnd =
        lf ? static_cast<std::size_t>(static_cast<const char*>(lf) - bytes.data()) : bytes.size();
    const std::string_view segment = bytes.substr(0, segmentEnd);
    bytes.remove_prefix(lf ? segmentEnd + 1 : segmentEnd);

    if (!pendingStarted_ && lf) {
      // The usual case, a whole line inside the chunk: passed on uncopied when its only CR
      // is the one before the LF and it holds no Ctrl+Z.
      std::string_view line = segment;
      if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
      if (!contains(line, '\r') && !contains(line, kCtrlZ)) {
        if (!emit(line, nullptr)) break;
        continue;
      }
    }
    takeSegment(segment);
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
