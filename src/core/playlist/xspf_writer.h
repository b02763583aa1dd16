#pragma once

#include <string_view>

#include "core/document/document.h"
#include "core/playlist/list_format.h"
#include "core/playlist/text_sink.h"

namespace tunevine {

// The rows without the removed mark as an XSPF (version 1) list in UTF-8: for each a track
// with its location (a file:// URI of the percent-encoded path, or in relativeToList a
// relative URI where the file lies under the list's folder; a stream's URI as it stands),
// creator (Artist), title (Title), album (Album) and duration (Length in milliseconds,
// where it is a whole number of seconds). Empty texts are left out. Bytes of a text that
// are not UTF-8 are taken as Latin-1, and control characters XML cannot hold become
// blanks, so the file is always well-formed.
void writeXspfText(std::string_view listFileName, const TDocument& rows, TTextSink& sink,
                   TLocationForm form = TLocationForm::absolute);

// A text as XML character data: escaped, in valid UTF-8, with no character XML forbids.
std::string xmlText(std::string_view bytes);

}  // namespace tunevine
