// Arbitrary bytes through the list reader. Besides crashes and sanitizer reports it checks
// what must hold for any input: rows only after the header, no line-break bytes in a
// field, every Location absolute (or a URL kept as it stands) and ending with its Caption,
// the same rows whatever the chunking of the bytes, the same rows and info in both path
// styles, a line limit that only ends the read early, and rows written in the list format
// reading back unchanged.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "core/document/track.h"
#include "core/files/path_style.h"
#include "core/playlist/byte_source.h"
#include "core/playlist/list_reader.h"
#include "core/playlist/list_writer.h"
#include "fuzz/fuzz_support.h"

namespace {

using tunevine::PathStyle;
using tunevine::TReadOutcome;
using tunevine::TTrack;

using tunevine::fuzz::require;
using tunevine::fuzz::TTricklingSource;

struct TParsed {
  TReadOutcome outcome;
  std::vector<TTrack> rows;
};

constexpr std::string_view kPosixListName = "/lists/my.m3u";
constexpr std::string_view kWindowsListName = "D:\\lists\\my.m3u";

// A "#" line after an info line names a file when its last byte is odd: decided by the line
// alone, so both path styles and the written list agree. "\" and "/" count alike, since the
// modern rules may turn one into the other in one style and not in the other.
bool fakeFileAt(std::string_view location) {
  if (location.empty()) return false;
  const char last = location.back() == '/' ? '\\' : location.back();
  return (static_cast<unsigned char>(last) & 1) != 0;
}

tunevine::TListReadOptions optionsWith(std::size_t maxLineLength) {
  tunevine::TListReadOptions options;
  options.maxLineLength = maxLineLength;
  options.fileAt = fakeFileAt;
  return options;
}

TParsed parse(tunevine::IByteSource& source, std::string_view listName, PathStyle style,
              std::size_t maxLineLength = tunevine::kMaxListLineLength) {
  TParsed parsed;
  parsed.outcome =
      tunevine::parseListBody(source, listName, style, parsed.rows, optionsWith(maxLineLength));
  return parsed;
}

TParsed parseWhole(std::string_view bytes, std::string_view listName, PathStyle style,
                   std::size_t maxLineLength = tunevine::kMaxListLineLength) {
  tunevine::TMemorySource source(bytes);
  return parse(source, listName, style, maxLineLength);
}

// The list file text writeListFile makes of these rows.
std::string listText(const std::vector<TTrack>& rows) {
  tunevine::TDocument all;
  all.appendMany(std::vector<TTrack>(rows));
  std::string text;
  tunevine::TTextSink sink([&text](std::string_view bytes) { text.append(bytes); });
  tunevine::writeListText("fuzz.m3u", all, sink);
  sink.flush();
  return text;
}

void checkRow(const TTrack& row, PathStyle style) {
  require(row.status() == tunevine::rsUntouched, "parsed row not rsUntouched");
  require(!row.checked() && !row.selected() && !row.removed(), "parsed row marked");
  using tunevine::TField;
  for (TField f : {TField::id, TField::album, TField::year, TField::comment, TField::genre}) {
    require(row.field(f).empty(), "a tag column filled by the list reader");
  }
  const auto clean = [](std::string_view text) {
    return text.find_first_of(std::string_view("\r\n\x1a", 3)) == std::string_view::npos;
  };
  for (TField f : tunevine::kAllFields) require(clean(row.field(f)), "line-break byte in a field");
  require(!row.fileName().empty(), "empty file name");
  require(
      tunevine::isAbsolutePath(style, row.location()) || tunevine::isStreamLocation(row.location()),
      "Location neither absolute nor a URL");
  require(row.location().ends_with(row.fileName()), "Location not ending with its Caption");
}

void checkRows(std::string_view bytes, PathStyle style, const TParsed& whole) {
  require(whole.outcome != TReadOutcome::fileIOError, "read failure from memory");
  if (whole.outcome == TReadOutcome::unknownFileType) {
    require(whole.rows.empty(), "rows from a file without the header");
  }
  const auto lineEnds = static_cast<std::size_t>(std::count(bytes.begin(), bytes.end(), '\n'));
  require(whole.rows.size() <= lineEnds, "more rows than path lines possible");
  for (const TTrack& row : whole.rows) checkRow(row, style);
}

// The same rows, or (where a line limit ended the read early) the first of them: all of
// each row, or only its info columns where the two reads took different path styles.
void compareReads(const TParsed& whole, const TParsed& other, bool sameStyle) {
  if (other.outcome == whole.outcome) {
    require(other.rows.size() == whole.rows.size(), "row count depends on chunking or style");
  } else {
    // Only the limit may tell them apart, and only by ending the read early.
    require(other.outcome == TReadOutcome::lineTooLong, "outcome depends on chunking or style");
    require(other.rows.size() <= whole.rows.size(), "more rows under a line limit");
  }
  for (std::size_t i = 0; i < other.rows.size(); ++i) {
    if (sameStyle) {
      require(other.rows[i] == whole.rows[i], "rows depend on chunking");
      continue;
    }
    // The style changes where a path points, never which lines make rows or their info.
    for (tunevine::TField f :
         {tunevine::TField::length, tunevine::TField::artist, tunevine::TField::title}) {
      require(other.rows[i].field(f) == whole.rows[i].field(f),
              "info columns depend on the path style");
    }
  }
}

}  // namespace

// Three reads of each input: whole, in a path style the input picks; in small chunks with a
// line limit the input picks, in that style or the other; and the rows of the first read
// written as a list and read back.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const auto pick = [&](std::size_t at) { return at < size ? data[at] : std::uint8_t{0}; };
  const bool posixFirst = (pick(2) & 1) == 0;
  const bool sameStyle = (pick(2) & 2) == 0;
  const PathStyle style = posixFirst ? PathStyle::posix : PathStyle::windows;
  const std::string_view listName = posixFirst ? kPosixListName : kWindowsListName;
  const PathStyle otherStyle = sameStyle == posixFirst ? PathStyle::posix : PathStyle::windows;
  const std::string_view otherName =
      otherStyle == PathStyle::posix ? kPosixListName : kWindowsListName;

  const TParsed whole = parseWhole(bytes, listName, style);
  checkRows(bytes, style, whole);

  const std::size_t limit =
      size < 2 ? tunevine::kMaxListLineLength : 8 + static_cast<std::size_t>(pick(1)) * 4;
  // Chunks of 1 to 7 bytes and now and then a few hundred: lines, CR LF pairs and Ctrl+Z fall
  // across chunk ends all through a long input.
  TTricklingSource source(bytes, pick(0) % 7 + 1, 7, 8);
  const TParsed trickled = parse(source, otherName, otherStyle, limit);
  if (!sameStyle) checkRows(bytes, otherStyle, trickled);
  compareReads(whole, trickled, sameStyle);

  const TParsed again = parseWhole(listText(whole.rows), listName, style);
  require(again.outcome == TReadOutcome::ok, "written rows do not read back");
  require(again.rows == whole.rows, "written rows read back changed");
  return 0;
}
