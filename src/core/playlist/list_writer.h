#pragma once

#include <string>
#include <string_view>

#include "core/app/run_state.h"
#include "core/document/document.h"
#include "core/playlist/list_locations.h"
#include "core/playlist/safe_file_replace.h"
#include "core/playlist/text_sink.h"

namespace tunevine {

// The text of the list: the header, then an info line and a path line for each row
// without the removed mark, every line ended by CR LF. In the info line a CR, LF or Ctrl+Z
// of the Length, Artist or Title text is written as a blank, since it could not be read
// back. A Location holding one cannot be written to a line at all: TSystemError naming the
// list file and the Location is thrown before that row's text reaches the sink (the rows
// before it have gone there already: see checkLocationsFitTheList).
//
// A .m3u8 name makes the list UTF-8 (info text that is not UTF-8 converted from the form's
// 8-bit encoding; a Location that is not UTF-8 stops the write naming its row); a .m3u list
// gets each 8-bit row's info text back in its bytes. Paths are written in form.paths.
void writeListText(std::string_view listFileName, const TDocument& rows, TTextSink& sink,
                   const TListTextForm& form = {});

// How one entry's text is written: in UTF-8 (.m3u8) or as the rows' bytes.
struct TM3uEntryForm {
  bool utf8 = false;
  TTextEncoding eightBitEncoding = TTextEncoding::windows1252;
};

// The info line and path line of one row, the path line being location.
void appendM3uEntry(TTextSink& sink, const TTrack& row, std::string_view location,
                    const TM3uEntryForm& form);
// The same, for a caller that has already scanned the row's texts for line breaking bytes.
void appendM3uEntry(TTextSink& sink, const TTrack& row, std::string_view location,
                    const TM3uEntryForm& form, bool noLineBreakingByte);

// The Location test of writeListText alone, over all rows, for a caller that writes the text
// where nothing of it may go before the test has passed.
void checkLocationsFitTheList(std::string_view listFileName, const TDocument& rows);

// Writes the rows in the form the name's extension asks for (an extended M3U list unless it
// ends ".pls" or ".xspf": listFormatOfName) through TSafeFileReplace, which tells what becomes
// of the old file and of targets that are not regular files; a Location that does not fit
// stops the save with nothing written. Throws TSystemError naming the file and the reason.
void writeListFile(const std::string& fileName, const TDocument& rows,
                   TNonRegularTarget nonRegular = TNonRegularTarget::refuse,
                   const TListTextForm& form = {});

// The window's save: writeListFile in the list's form (state.listForm), refusing targets
// that are not regular files, then the file becomes the current list, the list counts as
// saved and its stamp is taken. On a failure the state is
// left as it was.
void saveas(const std::string& fileName, const TDocument& rows, TRunState& state);

}  // namespace tunevine
