// Arbitrary bytes through the PLS and XSPF readers. Besides crashes, sanitizer reports and
// runaway memory (an entity bomb), it checks what must hold for any input: the same rows
// whatever the chunking of the bytes, no rows from a text that is not a list, and rows
// written in the same form reading back at the same Locations (PLS: with the same artists
// and titles too).
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "core/app/system_error.h"
#include "core/document/track.h"
#include "core/playlist/byte_source.h"
#include "core/playlist/list_format.h"
#include "core/playlist/list_reader.h"
#include "core/playlist/pls_format.h"
#include "core/playlist/uri.h"
#include "core/playlist/xspf_reader.h"
#include "fuzz/fuzz_support.h"

namespace {

using tunevine::PathStyle;
using tunevine::TListFormat;
using tunevine::TReadOutcome;
using tunevine::TTrack;

using tunevine::fuzz::require;
using tunevine::fuzz::TTricklingSource;

struct TParsed {
  TReadOutcome outcome;
  std::vector<TTrack> rows;
};

// The list name and path style are fixed for each format, so two reads can differ only through the
// bytes or their chunking.
TParsed parse(tunevine::IByteSource& source, TListFormat format) {
  TParsed parsed;
  parsed.outcome =
      format == TListFormat::pls
          ? tunevine::parsePlsBody(source, "/lists/my.pls", PathStyle::posix, parsed.rows)
          : tunevine::parseXspfBody(source, "/lists/my.xspf", PathStyle::posix, parsed.rows);
  return parsed;
}

std::string textOf(TListFormat format, const std::vector<TTrack>& rows) {
  tunevine::TDocument all;
  all.appendMany(std::vector<TTrack>(rows));
  std::string text;
  tunevine::TTextSink sink([&text](std::string_view bytes) { text.append(bytes); });
  tunevine::writeListTextAs(format, "/lists/my.list", all, sink);
  sink.flush();
  return text;
}

// A local absolute path, the kind of Location every form keeps exactly.
bool keptExactly(std::string_view location, TListFormat format) {
  // PLS holds one entry to a line, so a path such as "/a\nb.mp3" can't come back whole from it and
  // is tested for XSPF only. URLs don't start with a slash and are left out for both.
  return location.starts_with('/') &&
         (format == TListFormat::xspf ||
          location.find_first_of(std::string_view("\r\n\x1a", 3)) == std::string_view::npos);
}

void check(std::string_view bytes, TListFormat format) {
  tunevine::TMemorySource whole(bytes);
  const TParsed parsed = parse(whole, format);
  require(parsed.outcome != TReadOutcome::fileIOError, "read failure from memory");
  if (parsed.outcome == TReadOutcome::unknownFileType) {
    require(parsed.rows.empty(), "rows from a text that is not a list");
  }
  const std::size_t step = bytes.empty() ? 1 : static_cast<unsigned char>(bytes[0]) % 13 + 1;
  TTricklingSource trickling(bytes, step, 13);
  const TParsed trickled = parse(trickling, format);
  require(trickled.outcome == parsed.outcome, "outcome depends on chunking");
  require(trickled.rows == parsed.rows, "rows depend on chunking");

  std::vector<TTrack> kept;
  for (const TTrack& row : parsed.rows) {
    if (keptExactly(row.location(), format)) kept.push_back(row);
  }
  std::string text;
  try {
    text = textOf(format, kept);
  } catch (const tunevine::TSystemError&) {
    require(false, "a kept Location refused by the writer");
  }
  tunevine::TMemorySource written(text);
  const TParsed again = parse(written, format);
  require(again.outcome == TReadOutcome::ok, "written rows do not read back");
  require(again.rows.size() == kept.size(), "written rows read back as another number");
  for (std::size_t i = 0; i < kept.size(); ++i) {
    require(again.rows[i].location() == kept[i].location(), "a Location changed");
    if (format == TListFormat::pls) {
      require(
          again.rows[i].field(tunevine::TField::artist) == kept[i].field(tunevine::TField::artist),
          "an artist changed");
      require(
          again.rows[i].field(tunevine::TField::title) == kept[i].field(tunevine::TField::title),
          "a title changed");
    }
  }
}

}  // namespace

// Every input goes through both formats, so one corpus serves both readers.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  check(bytes, TListFormat::pls);
  check(bytes, TListFormat::xspf);
  return 0;
}
