#pragma once

#include <cstddef>

#include "core/document/document.h"

namespace tunevine {

// "Remove from list": takes the selected tracks out of the list, files untouched. Returns
// how many went.
std::size_t removeSelectedTracks(TDocument& document);

enum class TMoveDirection { up, down };

// Moves each run of selected tracks one place up or down, over the track beside it; a run
// that stands at that end of the list already stays. Returns whether any track moved.
bool moveSelectedTracks(TDocument& document, TMoveDirection direction);

// Puts the selected tracks, in their order, where the track at place `before` stands (at the
// end for count()), the others keeping theirs: a drag of rows within the list. Returns
// whether any track moved.
bool moveSelectedTracksTo(TDocument& document, std::size_t before);

}  // namespace tunevine
