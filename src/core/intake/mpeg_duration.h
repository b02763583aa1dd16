#pragma once

#include <cstdint>
#include <optional>
#include <span>

#include "core/intake/positioned_reader.h"

namespace tunevine {

// One MPEG audio frame header.
struct TMpegFrame {
  int version = 0;  // 1, 2, or 25 for MPEG 2.5
  int layer = 0;    // 1 to 3
  int bitrate = 0;  // kbit/s
  int sampleRate = 0;
  int samplesPerFrame = 0;
  bool mono = false;
  std::uint32_t length = 0;  // bytes, header and padding included
};

// The header at the front of bytes, or nothing when they start no valid frame (free bit
// rate included: it has no length of its own).
std::optional<TMpegFrame> mpegFrameAt(std::span<const unsigned char> bytes);

enum class TDurationSource { xing, vbri, frameScan };

struct TMpegDuration {
  std::int64_t milliseconds = 0;
  TDurationSource source = TDurationSource::frameScan;
  // From a few frames' bit rate rather than a count of the frames: right for constant bit
  // rate, a guess for variable.
  bool estimate = false;
};

// The length of the MPEG audio between audioStart and audioEnd: from a Xing/Info header (less
// the encoder's delay and padding a LAME tag gives), else a VBRI header, else the bit rate of
// the first frames over the audio's bytes. Nothing when no run of frames starts close to
// audioStart.
std::optional<TMpegDuration> mpegDuration(TReadWindow& window, std::uint64_t audioStart,
                                          std::uint64_t audioEnd);

}  // namespace tunevine
