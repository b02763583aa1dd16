/*
 * Finds how long a stretch of MPEG audio plays. mpegDuration first has firstFrame locate a frame
 * that can be trusted as the start, then tries the frame count of a Xing or Info header, then that
 * of a VBRI header, and last scales up a scan of the first frames. The two headers sit at offsets
 * counted from that first frame, so everything depends on finding it correctly. mpegFrameAt
 * decodes the four header bytes for the search and the scan alike.
 */
#include "core/intake/mpeg_duration.h"

#include <array>
#include <cstring>

namespace tunevine {

namespace {

// How far past the tag the first frame is looked for (some taggers leave padding or junk
// after their tag), and how much audio the estimate's frame scan reads.
constexpr std::uint64_t kFrameSearch = 16 * 1024;
// The scan stops at whichever of these two limits comes first.
constexpr std::uint64_t kScanBytes = 16 * 1024;
constexpr int kScanFrames = 64;

// Bit rates in kbit/s by table row (MPEG-1 layer 1, 2, 3; MPEG-2/2.5 layer 1; layer 2 and 3)
// and bit-rate index.
constexpr std::array<std::array<int, 15>, 5> kBitrates = {{
    {0, 32, 64, 96, 128, 160, 192, 224, 256, 288, 320, 352, 384, 416, 448},
    {0, 32, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 384},
    {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320},
    {0, 32, 48, 56, 64, 80, 96, 112, 128, 144, 160, 176, 192, 224, 256},
    {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160},
}};
// The MPEG-1 rates; mpegFrameAt halves them for MPEG-2 and quarters them for MPEG-2.5.
constexpr std::array<int, 3> kSampleRates = {44100, 48000, 32000};

std::uint32_t bigEndian32(std::span<const unsigned char> b) {
  return (std::uint32_t{b[0]} << 24) | (std::uint32_t{b[1]} << 16) | (std::uint32_t{b[2]} << 8) |
         b[3];
}

// Bit rate and channel mode are left out because they may change from frame to frame within one
// stream.
bool sameStream(const TMpegFrame& a, const TMpegFrame& b) {
  return a.version == b.version && a.layer == b.layer && a.sampleRate == b.sampleRate;
}

// Adding half the divisor rounds to the nearest millisecond: 1152 samples at 44100 Hz are 26.12 ms
// and give 26.
std::int64_t millisecondsOf(std::uint64_t samples, int sampleRate) {
  return static_cast<std::int64_t>((samples * 1000 + sampleRate / 2) / sampleRate);
}

// The first frame at or after from that another frame of the same stream follows (or that
// ends the audio), within the search distance.
std::optional<std::pair<std::uint64_t, TMpegFrame>> firstFrame(TReadWindow& window,
                                                               std::uint64_t from,
                                                               std::uint64_t end) {
  const std::uint64_t last = std::min(end, from + kFrameSearch);
  for (std::uint64_t at = from; at + 4 <= last; ++at) {
    const std::span<const unsigned char> bytes = window.bytes(at, 4);
    if (bytes.empty()) return std::nullopt;
    if (bytes[0] != 0xFF) continue;
    const std::optional<TMpegFrame> frame = mpegFrameAt(bytes);
    if (!frame) continue;
    // 0xFF bytes in junk can pass for a header, so the length it yields must lead to a matching
    // header or exactly to the end of the audio.
    const std::uint64_t next = at + frame->length;
    if (next == end) return std::pair{at, *frame};
    if (next + 4 > end) continue;
    const std::optional<TMpegFrame> following = mpegFrameAt(window.bytes(next, 4));
    if (following && sameStream(*frame, *following)) return std::pair{at, *frame};
  }
  return std::nullopt;
}

// The Xing header follows the layer 3 side information, whose size depends on version and
// channels: in MPEG-1 stereo it starts 4 + 32 = 36 bytes into the frame.
std::size_t sideInfoSize(const TMpegFrame& frame) {
  if (frame.version == 1) return frame.mono ? 17 : 32;
  return frame.mono ? 9 : 17;
}

// Encoders whose tag after the Xing header gives the delay and padding in LAME's layout.
bool hasLameTag(std::span<const unsigned char> encoder) {
  for (const char* name : {"LAME", "Lavc", "Lavf", "L3.9"}) {
    if (std::memcmp(encoder.data(), name, 4) == 0) return true;
  }
  return false;
}

std::optional<TMpegDuration> fromXing(TReadWindow& window, std::uint64_t at,
                                      const TMpegFrame& frame) {
  const std::uint64_t xingAt = at + 4 + sideInfoSize(frame);
  const std::span<const unsigned char> head = window.bytes(xingAt, 12);
  if (head.empty()) return std::nullopt;
  if (std::memcmp(head.data(), "Xing", 4) != 0 && std::memcmp(head.data(), "Info", 4) != 0)
    return std::nullopt;
  const std::uint32_t flags = bigEndian32(head.subspan(4));
  // Bit 0 says that the frame count is present; without it the next four bytes mean something
  // else.
  if ((flags & 1) == 0) return std::nullopt;
  const std::uint64_t frames = bigEndian32(head.subspan(8));
  if (frames == 0) return std::nullopt;
  std::uint64_t samples = frames * frame.samplesPerFrame;
  // The LAME tag stands after the optional fields: the encoder's name, 12 bytes of other
  // values, then 12 bits of delay and 12 of padding.
  const std::uint64_t lameAt = xingAt + 8 + ((flags & 1) ? 4 : 0) + ((flags & 2) ? 4 : 0) +
                               ((flags & 4) ? 100 : 0) + ((flags & 8) ? 4 : 0);
  const std::span<const unsigned char> lame = window.bytes(lameAt, 24);
  if (!lame.empty() && hasLameTag(lame)) {
    // The two 12-bit numbers share the middle byte: 24 03 E8 gives a delay of 0x240 = 576 and a
    // padding of 0x3E8 = 1000 samples.
    const std::uint64_t delay = (std::uint64_t{lame[21]} << 4) | (lame[22] >> 4);
    const std::uint64_t padding = ((std::uint64_t{lame[22]} & 0x0F) << 8) | lame[23];
    // The subtraction is unsigned, so values reaching the whole length are ignored rather than
    // wrapping to a huge count.
    if (delay + padding < samples) samples -= delay + padding;
  }
  return TMpegDuration{millisecondsOf(samples, frame.sampleRate), TDurationSource::xing, false};
}

std::optional<TMpegDuration> fromVbri(TReadWindow& window, std::uint64_t at,
                                      const TMpegFrame& frame) {
  // Always 32 bytes after the header, whatever the channels.
  const std::span<const unsigned char> vbri = window.bytes(at + 36, 18);
  if (vbri.empty() || std::memcmp(vbri.data(), "VBRI", 4) != 0) return std::nullopt;
  const std::uint64_t frames = bigEndian32(vbri.subspan(14));
  if (frames == 0) return std::nullopt;
  return TMpegDuration{millisecondsOf(frames * frame.samplesPerFrame, frame.sampleRate),
                       TDurationSource::vbri, false};
}

// The bit rate of the first frames (up to a bounded number of them) over all the audio.
TMpegDuration fromFrameScan(TReadWindow& window, std::uint64_t at, std::uint64_t end,
                            const TMpegFrame& first) {
  // The frame at at has already passed firstFrame, so the first turn counts it; the division by
  // bytes below relies on that.
  std::uint64_t bytes = 0;
  std::uint64_t samples = 0;
  const std::uint64_t scanEnd = std::min(end, at + kScanBytes);
  std::uint64_t position = at;
  for (int count = 0; count < kScanFrames && position + 4 <= scanEnd; ++count) {
    const std::optional<TMpegFrame> frame = mpegFrameAt(window.bytes(position, 4));
    if (!frame || !sameStream(*frame, first)) break;
    bytes += frame->length;
    samples += frame->samplesPerFrame;
    position += frame->length;
  }
  const std::uint64_t audio = end - at;
  // Scales the scanned time by size: 10 frames of 417 bytes at 44100 Hz last 0.2612 s, so 4170000
  // bytes of audio give about 261.2 s. The result is exact only if the bit rate stays the same
  // throughout.
  const double seconds = static_cast<double>(samples) / first.sampleRate *
                         static_cast<double>(audio) / static_cast<double>(bytes);
  return {static_cast<std::int64_t>(seconds * 1000 + 0.5), TDurationSource::frameScan, true};
}

}  // namespace

std::optional<TMpegFrame> mpegFrameAt(std::span<const unsigned char> bytes) {
  if (bytes.size() < 4 || bytes[0] != 0xFF || (bytes[1] & 0xE0) != 0xE0) return std::nullopt;
  const int versionBits = (bytes[1] >> 3) & 3;
  const int layerBits = (bytes[1] >> 1) & 3;
  const int bitrateIndex = bytes[2] >> 4;
  const int rateIndex = (bytes[2] >> 2) & 3;
  // Refuses the reserved version, layer and sample rate. Bit-rate index 0 means a free rate, from
  // which no length can be worked out, and index 15 and rate index 3 would read past their tables.
  if (versionBits == 1 || layerBits == 0 || bitrateIndex == 0 || bitrateIndex == 15 ||
      rateIndex == 3)
    return std::nullopt;
  TMpegFrame frame;
  // MPEG-2.5 is kept as 25 so that the version stays an integer.
  frame.version = versionBits == 3 ? 1 : versionBits == 2 ? 2 : 25;
  frame.layer = 4 - layerBits;
  // MPEG-1 has a row for each layer; the later versions have one for layer 1 and share one between
  // layers 2 and 3.
  const int row = frame.version == 1 ? frame.layer - 1 : frame.layer == 1 ? 3 : 4;
  frame.bitrate = kBitrates[row][bitrateIndex];
  frame.sampleRate = kSampleRates[rateIndex] / (frame.version == 1   ? 1
                                                : frame.version == 2 ? 2
                                                                     : 4);
  frame.samplesPerFrame = frame.layer == 1                         ? 384
                          : frame.layer == 2 || frame.version == 1 ? 1152
                                                                   : 576;
  frame.mono = (bytes[3] >> 6) == 3;
  const std::uint32_t padding = (bytes[2] >> 1) & 1;
  if (frame.layer == 1) {
    // Layer 1 counts in slots of four bytes, so the division is cut to whole slots and the padding
    // slot added before multiplying by 4.
    frame.length = (12 * frame.bitrate * 1000 / frame.sampleRate + padding) * 4;
  } else {
    // Multiplies before dividing to keep precision. FF FB 90 00 is MPEG-1 layer 3 at 128 kbit/s
    // and 44100 Hz: 144 * 128000 / 44100 gives 417 bytes, or 418 with the padding bit set.
    frame.length = frame.samplesPerFrame / 8 * frame.bitrate * 1000 / frame.sampleRate + padding;
  }
  return frame;
}

std::optional<TMpegDuration> mpegDuration(TReadWindow& window, std::uint64_t audioStart,
                                          std::uint64_t audioEnd) {
  if (audioEnd <= audioStart) return std::nullopt;
  const auto found = firstFrame(window, audioStart, audioEnd);
  if (!found) return std::nullopt;
  const auto& [at, frame] = *found;
  // Stored frame counts go before the scan, which yields only an estimate.
  if (auto xing = fromXing(window, at, frame)) return xing;
  if (auto vbri = fromVbri(window, at, frame)) return vbri;
  return fromFrameScan(window, at, audioEnd, frame);
}

}  // namespace tunevine
