#pragma once

#include <string_view>

#include "core/document/row_status.h"
#include "core/document/track.h"
#include "core/intake/audio_tags.h"

namespace tunevine {

// The row the add roads build for an audio file: the caption, the columns its reader gave
// (Length, Artist, Title, ID, Album, Year, Comment, Genre) and the location. Nothing is
// selected, checked or removed.
TTrack audioFileRow(std::string_view caption, std::string_view location, TRowStatus status,
                    const TAudioTags& tags);

}  // namespace tunevine
