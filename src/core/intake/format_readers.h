#pragma once

#include <span>

#include "core/intake/audio_tags.h"

namespace tunevine {

// The readers of the modern mode in the add dialog's order: our own for MPEG audio and FLAC
// (own_tag_readers.h), which leave to TagLib what they do not read, and TagLib's for every
// other format.
std::span<const ITagFormatReader* const> formatReaders();

}  // namespace tunevine
