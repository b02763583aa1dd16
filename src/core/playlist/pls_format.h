#pragma once

#include <string_view>
#include <vector>

#include "core/document/document.h"
#include "core/document/track.h"
#include "core/files/path_style.h"
#include "core/playlist/byte_source.h"
#include "core/playlist/list_format.h"
#include "core/playlist/text_sink.h"

namespace tunevine {

// Reads a PLS list: a "[playlist]" section (the name in any letter case, the first line
// that is not blank) of "key=value" lines. FileN, TitleN and LengthN (keys in any case)
// make entry N; entries come in the order of N, whatever the order of the lines; one
// without a FileN line is left out. A relative file is taken from the list's folder, a
// "file://" URI as the path it names, another URI as it stands. A title "Artist - Title"
// is split as the info line of an extended M3U list is. No "[playlist]" first: unknown
// file type, with no rows. A line longer than maxLineLength ends the read (lineTooLong), with
// the rows of the lines before it.
TReadOutcome parsePlsBody(IByteSource& source, std::string_view listFileName, PathStyle style,
                          std::vector<TTrack>& out, std::size_t maxLineLength = kMaxListLineLength);

// The rows without the removed mark as a PLS list (version 2, LF line ends): FileN with the
// Location, TitleN as "Artist - Title" (where either is given), LengthN with Length where
// it is a whole number of seconds (-1 included). A line break in a title is written as a
// blank; a Location holding one stops the write before anything reaches the sink.
void writePlsText(std::string_view listFileName, const TDocument& rows, TTextSink& sink,
                  TLocationForm form = TLocationForm::absolute);

}  // namespace tunevine
