#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "core/document/document.h"
#include "core/document/track.h"
#include "core/files/path_style.h"
#include "core/playlist/byte_source.h"
#include "core/playlist/list_locations.h"
#include "core/playlist/list_reader.h"
#include "core/playlist/text_sink.h"

namespace tunevine {

// The three forms a list file comes in.
enum class TListFormat { m3u, pls, xspf };

// The form a file name asks for by its extension, letter case ignored: ".pls" and ".xspf",
// anything else (".m3u", no extension, standard output) the extended M3U.
TListFormat listFormatOfName(std::string_view fileName);

// Whether the name ends in the extension of one of the three forms (".m3u", ".pls",
// ".xspf"), letter case ignored.
bool isListFileName(std::string_view fileName);

// Whether the name ends in ".m3u" or ".m3u8" (a plain list may lack the header), and in
// ".m3u8" (a list in UTF-8), letter case ignored.
bool isM3uFileName(std::string_view fileName);
bool isM3u8FileName(std::string_view fileName);

// The form the first bytes of a list show: a "[playlist]" section is a PLS file, a text
// starting with "<" (after a byte-order mark and blanks) an XML one; anything else is read
// as extended M3U, which decides for itself whether the text is one.
TListFormat listFormatOfText(std::string_view firstBytes);

// Reads a list of any of the three forms into rows, without looking at the disk. A name
// ending ".pls" or ".xspf" is read in that form; any other is told by its first bytes, so
// that standard input and a list with the wrong extension open too. The options' line limit
// holds for the two line-based forms.
TReadOutcome parseAnyListBody(IByteSource& source, std::string_view listFileName, PathStyle style,
                              std::vector<TTrack>& out, const TListReadOptions& options = {});

// The text of the list in the given format (listFormatOfName asks by the name).
void writeListTextAs(TListFormat format, std::string_view listFileName, const TDocument& rows,
                     TTextSink& sink, const TListTextForm& form = {});

}  // namespace tunevine
