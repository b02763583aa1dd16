#pragma once

#include <string_view>
#include <vector>

#include "core/document/track.h"
#include "core/files/path_style.h"
#include "core/playlist/byte_source.h"

namespace tunevine {

enum class TReadOutcome;

// Reads an XSPF list: each playlist/trackList/track gives a row from its first location (a
// URI, resolved against the xml:base in force there or else the list file's own place),
// its creator (Artist), title (Title), album (Album) and duration (milliseconds, shown as
// whole seconds in Length). Elements of other names, and their contents, are passed over;
// a track without a location is left out. There is no column for trackNum.
//
// The unescaped "&" and "<" some writers leave in texts are mended first (TXmlRepair). A
// text that is not well-formed XML even so, whose root is not a playlist, or that declares
// entities that expand one another or expand far beyond its own size (the "billion
// laughs") is an unknown file type and gives no rows.
TReadOutcome parseXspfBody(IByteSource& source, std::string_view listFileName, PathStyle style,
                           std::vector<TTrack>& out);

}  // namespace tunevine
