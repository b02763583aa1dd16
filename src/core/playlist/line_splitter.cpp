#include "core/playlist/line_splitter.h"

#include <cstring>

#include "core/playlist/m3u_format.h"

namespace tunevine {

namespace {

bool contains(std::string_view text, char c) {
  return !text.empty() && std::memchr(text.data(), c, text.size()) != nullptr;
}

}  // namespace

bool TLineSplitter::emit(std::string_view line) {
  if (!sink_(line)) ended_ = true;
  return !ended_;
}

// Adds the bytes of one line (no LF among them) to the line being built.
void TLineSplitter::takeSegment(std::string_view segment) {
  if (!segment.empty()) pendingStarted_ = true;
  for (char c : segment) {
    if (skippingToLineEnd_ || c == '\r') continue;
    if (c == kCtrlZ) {
      if (pending_.empty()) {
        ended_ = true;
        return;
      }
      skippingToLineEnd_ = true;
      continue;
    }
    pending_ += c;
  }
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
        if (!emit(line)) break;
        continue;
      }
    }
    takeSegment(segment);
    if (ended_ || !lf) continue;
    const bool carryOn = emit(pending_);
    pending_.clear();
    pendingStarted_ = false;
    skippingToLineEnd_ = false;
    if (!carryOn) break;
  }
  return !ended_;
}

void TLineSplitter::finish() {
  if (ended_ || !pendingStarted_) return;
  emit(pending_);
  pending_.clear();
  pendingStarted_ = false;
  skippingToLineEnd_ = false;
  ended_ = true;
}

}  // namespace tunevine
