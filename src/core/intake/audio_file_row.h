#pragma once

#include <string_view>

#include "core/app/playlist_row.h"
#include "core/app/row_status.h"
#include "core/intake/tag_reader.h"

namespace tunevine {

// The row the add roads build for an audio file: the caption, an empty "Length", the
// status, the tag's Artist, Title, Id, Album, Year and Comment, the genre's text and the
// location. Nothing is selected, checked or removed.
TPlaylistRow audioFileRow(std::string_view caption, std::string_view location, TRowStatus status,
                          const TTagInfo& tag);

}  // namespace tunevine
