#pragma once

#include <string_view>

#include "core/document/row_status.h"
#include "core/document/track.h"
#include "core/intake/audio_tags.h"

namespace tunevine {

// The track the add roads build for an audio file: its file name, the fields its reader gave
// (length, artist, title, ID, album, year, comment, genre) and the location. Nothing is
// selected, checked or removed.
TTrack audioFileRow(std::string_view fileName, std::string_view location, TRowStatus status,
                    const TAudioTags& tags);

}  // namespace tunevine
