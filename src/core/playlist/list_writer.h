#pragma once

#include <string>
#include <string_view>

#include "core/app/playlist_rows.h"
#include "core/app/run_state.h"
#include "core/playlist/safe_file_replace.h"
#include "core/playlist/text_sink.h"

namespace tunevine {

// The text of the list: the header, then an info line and a path line for each row
// without the removed mark, every line ended by CR LF. In the info line a CR, LF or Ctrl+Z
// of the Length, Artist or Title text is written as a blank, since it could not be read
// back. A Location holding one cannot be written to a line at all: TSystemError naming the
// list file and the Location is thrown before that row's text reaches the sink (the rows
// before it have gone there already: see checkLocationsFitTheList).
void writeListText(std::string_view listFileName, const TPlaylistRows& rows, TTextSink& sink);

// The Location test of writeListText alone, over all rows, for a caller that writes the text
// where nothing of it may go before the test has passed.
void checkLocationsFitTheList(std::string_view listFileName, const TPlaylistRows& rows);

// Writes the rows in the form the name's extension asks for (an extended M3U list unless it
// ends ".pls" or ".xspf": listFormatOfName) through TSafeFileReplace, which tells what becomes
// of the old file and of targets that are not regular files; a Location that does not fit
// stops the save with nothing written. Throws TSystemError naming the file and the reason.
void writeListFile(const std::string& fileName, const TPlaylistRows& rows,
                   TNonRegularTarget nonRegular = TNonRegularTarget::refuse);

// The window's save: writeListFile, refusing targets that are not regular files, then the
// file becomes the current list and the list counts as saved. On a failure the state is
// left as it was.
void saveas(const std::string& fileName, const TPlaylistRows& rows, TRunState& state);

}  // namespace tunevine
