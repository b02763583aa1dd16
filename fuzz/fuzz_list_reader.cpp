// Arbitrary bytes through the list reader. Besides crashes and sanitizer reports it checks
// what must hold for any input: rows only after the header, no line-break bytes in a
// field, every Location absolute (or a URL kept as it stands) and ending with its Caption,
// the same rows whatever the chunking of the bytes, the same rows and info in both path
// styles, and rows written in the list format reading back unchanged. Each input is parsed
// three times: whole in both styles, and in small chunks with a line limit of its own in one
// of them, the written rows read back in that one.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "core/app/path_style.h"
#include "core/app/playlist_row.h"
#include "core/playlist/byte_source.h"
#include "core/playlist/list_reader.h"
#include "core/playlist/list_writer.h"

namespace {

using tunevine::PathStyle;
using tunevine::TPlaylistRow;
using tunevine::TReadOutcome;

void require(bool holds, const char* what) {
  if (holds) return;
  std::fprintf(stderr, "broken: %s\n", what);
  std::abort();
}

// Hands out the bytes a few at a time, so that lines, CR LF pairs and Ctrl+Z fall across
// chunk ends.
class TTricklingSource : public tunevine::IByteSource {
 public:
  TTricklingSource(std::string_view bytes, std::size_t step) : bytes_(bytes), step_(step) {}
  std::ptrdiff_t read(char* buffer, std::size_t size) override {
    const std::size_t count = std::min({size, bytes_.size(), step_});
    std::copy_n(bytes_.data(), count, buffer);
    bytes_.remove_prefix(count);
    step_ = step_ % 7 + 1;
    return static_cast<std::ptrdiff_t>(count);
  }

 private:
  std::string_view bytes_;
  std::size_t step_;
};

struct TParsed {
  TReadOutcome outcome;
  std::vector<TPlaylistRow> rows;
};

constexpr std::string_view kPosixListName = "/lists/my.m3u";
constexpr std::string_view kWindowsListName = "D:\\lists\\my.m3u";

// A "#" line after an info line names a file when its last byte is odd: decided by the line
// alone, so both path styles and the written list agree.
bool fakeFileAt(std::string_view location) {
  return !location.empty() && (static_cast<unsigned char>(location.back()) & 1) != 0;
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
std::string listText(const std::vector<TPlaylistRow>& rows) {
  tunevine::TPlaylistRows all;
  all.AppendMany(std::vector<TPlaylistRow>(rows));
  std::string text;
  tunevine::TTextSink sink([&text](std::string_view bytes) { text.append(bytes); });
  tunevine::writeListText("fuzz.m3u", all, sink);
  sink.flush();
  return text;
}

void checkRow(const TPlaylistRow& row, PathStyle style) {
  require(row.ImageIndex == tunevine::rsUntouched, "parsed row not rsUntouched");
  require(!row.Checked && !row.Selected && !row.Cut, "parsed row marked");
  for (int i = 3; i < tunevine::kLocationSubItem; ++i) {
    require(row.SubItem(i).empty(), "a tag column filled by the list reader");
  }
  const auto clean = [](std::string_view text) {
    return text.find_first_of(std::string_view("\r\n\x1a", 3)) == std::string_view::npos;
  };
  require(clean(row.Caption()), "line-break byte in Caption");
  for (int i = 0; i < tunevine::kSubItemCount; ++i) {
    require(clean(row.SubItem(i)), "line-break byte in a sub-item");
  }
  require(!row.Caption().empty(), "empty Caption");
  require(
      tunevine::isAbsolutePath(style, row.Location()) || tunevine::isStreamLocation(row.Location()),
      "Location neither absolute nor a URL");
  require(row.Location().ends_with(row.Caption()), "Location not ending with its Caption");
}

void checkRows(std::string_view bytes, PathStyle style, const TParsed& whole) {
  require(whole.outcome != TReadOutcome::fileIOError, "read failure from memory");
  if (whole.outcome == TReadOutcome::unknownFileType) {
    require(whole.rows.empty(), "rows from a file without the header");
  }
  const auto lineEnds = static_cast<std::size_t>(std::count(bytes.begin(), bytes.end(), '\n'));
  require(whole.rows.size() <= lineEnds, "more rows than path lines possible");
  for (const TPlaylistRow& row : whole.rows) checkRow(row, style);
}

// In chunks of 1 to 7 bytes, with a line limit that the input picks: the rows are those of
// the whole read up to the first line over the limit.
void checkChunkingAndLimit(std::string_view bytes, std::string_view listName, PathStyle style,
                           const TParsed& whole) {
  const std::size_t step = bytes.empty() ? 1 : static_cast<unsigned char>(bytes[0]) % 7 + 1;
  const std::size_t limit =
      bytes.size() < 2 ? tunevine::kMaxListLineLength
                       : 8 + static_cast<std::size_t>(static_cast<unsigned char>(bytes[1])) * 4;
  TTricklingSource source(bytes, step);
  const TParsed trickled = parse(source, listName, style, limit);
  if (trickled.outcome == whole.outcome) {
    require(trickled.rows == whole.rows, "rows depend on chunking");
    return;
  }
  // Only the limit may tell them apart, and only by ending the read early.
  require(trickled.outcome == TReadOutcome::lineTooLong, "outcome depends on chunking");
  require(trickled.rows.size() <= whole.rows.size(), "more rows under a line limit");
  require(std::equal(trickled.rows.begin(), trickled.rows.end(), whole.rows.begin()),
          "rows under a line limit differ from the first rows");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const TParsed posix = parseWhole(bytes, kPosixListName, PathStyle::posix);
  checkRows(bytes, PathStyle::posix, posix);
  const TParsed windows = parseWhole(bytes, kWindowsListName, PathStyle::windows);
  checkRows(bytes, PathStyle::windows, windows);

  // The style changes where a path points, never which lines make rows or their info.
  require(posix.outcome == windows.outcome, "outcome depends on the path style");
  require(posix.rows.size() == windows.rows.size(), "row count depends on the path style");
  for (std::size_t i = 0; i < posix.rows.size(); ++i) {
    for (int item = 0; item < 3; ++item) {
      require(posix.rows[i].SubItem(item) == windows.rows[i].SubItem(item),
              "info columns depend on the path style");
    }
  }

  // The slower checks in one style, which the input picks.
  const bool inPosix = size < 3 || (data[2] & 1) == 0;
  const PathStyle style = inPosix ? PathStyle::posix : PathStyle::windows;
  const std::string_view listName = inPosix ? kPosixListName : kWindowsListName;
  const TParsed& whole = inPosix ? posix : windows;
  checkChunkingAndLimit(bytes, listName, style, whole);
  const TParsed again = parseWhole(listText(whole.rows), listName, style);
  require(again.outcome == TReadOutcome::ok, "written rows do not read back");
  require(again.rows == whole.rows, "written rows read back changed");
  return 0;
}
