#pragma once

#include <cstdint>
#include <optional>

#include "core/intake/audio_tags.h"
#include "core/intake/positioned_reader.h"

namespace tunevine {

// What one of our own readers gives: the columns, and the length before it is cut to whole
// seconds.
struct TOwnTags {
  TAudioTags columns;
  std::int64_t milliseconds = 0;  // 0: not known
  bool lengthEstimated = false;   // from the bit rate of the first frames
};

// Our own readers of the two formats most music is kept in, which read only what the
// columns show: an MP3's ID3v2 frames (not its pictures), its first frame and its last 160
// bytes; a FLAC file's STREAMINFO and Vorbis comment (not its pictures or padding), and an
// ID3v1 block. Nothing where the file is not of the format or holds what only a full reader
// reads (a compressed or encrypted frame, an APE tag): TagLib reads it then.
std::optional<TOwnTags> readMpegTags(IPositionedReader& reader);
std::optional<TOwnTags> readFlacTags(IPositionedReader& reader);

}  // namespace tunevine
