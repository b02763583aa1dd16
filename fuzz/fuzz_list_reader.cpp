// Arbitrary bytes through the list reader. Besides crashes and sanitizer reports it checks
// what must hold for any input: rows only after the header, no line-break bytes in a
// field, every Location absolute and ending with its Caption, the same rows whatever the
// chunking of the bytes, and rows written in the list format reading back unchanged.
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

TParsed parseWhole(std::string_view bytes, std::string_view listName, PathStyle style) {
  TParsed parsed;
  tunevine::TMemorySource source(bytes);
  parsed.outcome = tunevine::parseListBody(source, listName, style, parsed.rows);
  return parsed;
}

TParsed parseTrickled(std::string_view bytes, std::size_t step, std::string_view listName,
                      PathStyle style) {
  TParsed parsed;
  TTricklingSource source(bytes, step);
  parsed.outcome = tunevine::parseListBody(source, listName, style, parsed.rows);
  return parsed;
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
  require(tunevine::isAbsolutePath(style, row.Location()), "Location not absolute");
  require(row.Location().ends_with(row.Caption()), "Location not ending with its Caption");
}

void checkStyle(std::string_view bytes, std::string_view listName, PathStyle style,
                const TParsed& whole) {
  require(whole.outcome != TReadOutcome::fileIOError, "read failure from memory");
  if (whole.outcome == TReadOutcome::unknownFileType) {
    require(whole.rows.empty(), "rows from a file without the header");
  }
  const auto lineEnds = static_cast<std::size_t>(std::count(bytes.begin(), bytes.end(), '\n'));
  require(whole.rows.size() <= lineEnds, "more rows than path lines possible");
  for (const TPlaylistRow& row : whole.rows) checkRow(row, style);

  const std::size_t step = bytes.empty() ? 1 : static_cast<unsigned char>(bytes[0]) % 7 + 1;
  const TParsed trickled = parseTrickled(bytes, step, listName, style);
  require(trickled.outcome == whole.outcome, "outcome depends on chunking");
  require(trickled.rows == whole.rows, "rows depend on chunking");

  const TParsed again = parseWhole(listText(whole.rows), listName, style);
  require(again.outcome == TReadOutcome::ok, "written rows do not read back");
  require(again.rows == whole.rows, "written rows read back changed");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const TParsed posix = parseWhole(bytes, kPosixListName, PathStyle::posix);
  checkStyle(bytes, kPosixListName, PathStyle::posix, posix);
  const TParsed windows = parseWhole(bytes, kWindowsListName, PathStyle::windows);
  checkStyle(bytes, kWindowsListName, PathStyle::windows, windows);

  // The style changes where a path points, never which lines make rows or their info.
  require(posix.outcome == windows.outcome, "outcome depends on the path style");
  require(posix.rows.size() == windows.rows.size(), "row count depends on the path style");
  for (std::size_t i = 0; i < posix.rows.size(); ++i) {
    for (int item = 0; item < 3; ++item) {
      require(posix.rows[i].SubItem(item) == windows.rows[i].SubItem(item),
              "info columns depend on the path style");
    }
  }
  return 0;
}
