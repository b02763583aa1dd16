#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "core/app/rules_mode.h"
#include "core/document/document.h"
#include "core/document/track.h"
#include "core/files/path_style.h"
#include "core/playlist/byte_source.h"
#include "core/playlist/list_locations.h"
#include "core/playlist/text_encoding.h"

namespace tunevine {

// lineTooLong: a line passed kMaxListLineLength (or the limit a caller set), and reading
// stopped there.
enum class TReadOutcome { ok, fileIOError, unknownFileType, lineTooLong };

// The text the user is shown for a failed read: "File I/O error.", "Unknown file type." or
// the line-length one.
std::string_view readOutcomeMessage(TReadOutcome outcome);

// The longest line a list is read with. No list the program writes comes near it; a file
// without line breaks (a disk image, /dev/zero through a pipe) would otherwise be gathered
// into one line until memory runs out.
inline constexpr std::size_t kMaxListLineLength = std::size_t{256} << 20;

// Why a read stopped at a long line, for a second line of the report.
std::string lineTooLongReason(std::size_t maxLineLength);

// Whether a file exists at a location; the reader asks it only about a "#" line right after
// an info line, which is that entry's path line only when its file exists.
using TFileAtLocation = std::function<bool(std::string_view location)>;

// What a read learnt of the list's own form, for Save to keep it.
struct TListReadFacts {
  std::size_t relativePaths = 0;  // local path lines relative to the list's folder
  std::size_t absolutePaths = 0;  // absolute ones and file URIs
};

// The path form a list was read in: relative when most of its local paths were.
TLocationForm locationFormOf(const TListReadFacts& facts);

struct TListReadOptions {
  std::size_t maxLineLength = kMaxListLineLength;
  // Without it, such "#" lines are passed over as comments, and a "\" path line is taken
  // as a Windows one.
  TFileAtLocation fileAt;
  // historic: the header exactly first, path lines as they stand, info text as bytes.
  // modern also takes what other programs write: a byte-order mark, UTF-16, no header in
  // a file named .m3u or .m3u8, file URIs, Windows separators, 8-bit info text.
  TRulesMode mode = TRulesMode::modern;
  // How info text that is not UTF-8 is read (modern). A chosen one ("Reopen with
  // encoding...") is applied to every info text beyond ASCII, the default only to text
  // that is not UTF-8.
  TTextEncoding infoEncoding = TTextEncoding::windows1252;
  bool encodingChosen = false;
  // A list without the header is read as one (modern); set for a file named .m3u or .m3u8.
  bool headerOptional = false;
  TListReadFacts* facts = nullptr;
};

// Parses an extended M3U body into rows, looking at the disk only through options.fileAt:
// statuses are left rsUntouched. Relative path lines are completed with the folder of
// listFileName; a line naming a stream by URL is kept as it stands. A first line that is not
// the header is known as soon as it has more bytes than the header, so a file that is no
// list is not read further. Rows parsed before a read failure, a wrong header or a line
// that is too long are kept in out.
TReadOutcome parseListBody(IByteSource& source, std::string_view listFileName, PathStyle style,
                           std::vector<TTrack>& out, const TListReadOptions& options = {});

// Gives each row rsUntouched when its file exists, otherwise missingStatus. A stream's row is
// rsUntouched without a look at the disk. Long lists are tested on several threads; the
// result is the same as one pass in order.
void applyExistenceStatus(std::vector<TTrack>& rows, TRowStatus missingStatus);

// Reads the body of an open list file in any of its three forms (parseAnyListBody) and
// appends its rows, each rsUntouched or rsDeleted.
TReadOutcome appendListRows(IByteSource& source, std::string_view listFileName, TDocument& rows,
                            PathStyle style = kNativePathStyle,
                            std::size_t maxLineLength = kMaxListLineLength,
                            const TListReadOptions& given = {});

struct TLoadResult {
  TReadOutcome outcome = TReadOutcome::ok;
  TListReadFacts facts;
  // behind a fileIOError or lineTooLong: "Cannot open file", "Cannot read file"...
  std::string_view failedStep;
  std::string reason;  // the system's reason behind a fileIOError, or the line limit
};

// How a list that is a pipe or a FIFO is read. The window must never hang on one (a FIFO
// picked in the open dialog), so it takes only what is there when it looks; the command
// line tool reads it to its end, as any program reads its input.
enum class TPipeReading { whatIsThere, toTheEnd };

// Opens the named list file, reads it with appendListRows and closes it. A character or block
// device is no list: "Unknown file type." at once, without reading it.
TLoadResult loadListFile(const std::string& fileName, TDocument& rows,
                         PathStyle style = kNativePathStyle,
                         TPipeReading pipes = TPipeReading::whatIsThere,
                         std::size_t maxLineLength = kMaxListLineLength,
                         const TListReadOptions& given = {});

// The same for a list that is open already (standard input, say), read to its end as the
// descriptor allows; listFileName completes relative path lines. The descriptor stays open.
TLoadResult loadListFromDescriptor(int fd, std::string_view listFileName, TDocument& rows,
                                   PathStyle style = kNativePathStyle,
                                   std::size_t maxLineLength = kMaxListLineLength,
                                   const TListReadOptions& given = {});

// The read options of a mode, with the default encoding.
TListReadOptions readOptionsOf(TRulesMode mode);

// Whether an opened list may be named after its file, so that Save writes there without a
// question: only when it was read as a list, or when no file is there or it is empty (a new
// list). A file that is something else (audio, a text, one that could not be read) stays
// unnamed, so that Save asks for a name rather than write over it.
bool listMayTakeNameOf(const std::string& fileName, TReadOutcome outcome);

}  // namespace tunevine
