#pragma once

#include <span>

#include "core/intake/audio_tags.h"

namespace tunevine {

// The readers of the formats TagLib reads: MPEG audio (ID3v2, APE, ID3v1), FLAC and Ogg
// (Vorbis, Opus, Speex, FLAC; Vorbis comments), MP4 (ilst), ASF, WAV (ID3v2, RIFF INFO),
// AIFF, Monkey's Audio, WavPack, Musepack and TrueAudio.
std::span<const ITagFormatReader* const> tagLibReaders();

// TagLib's MPEG and FLAC readers, behind our own (format_readers.h) for what those leave.
const ITagFormatReader& tagLibMpegReader();
const ITagFormatReader& tagLibFlacReader();

}  // namespace tunevine
