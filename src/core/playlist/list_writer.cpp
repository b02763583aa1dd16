#include "core/playlist/list_writer.h"

#include <optional>

#include "core/app/system_error.h"
#include "core/playlist/list_format.h"
#include "core/playlist/m3u_format.h"

namespace tunevine {

namespace {

// The default answers for Ctrl+Z, so c must be a byte that findLineBreakingByte stopped at.
std::string_view nameOfByte(char c) {
  switch (c) {
    case '\r':
      return "a CR";
    case '\n':
      return "an LF";
    default:
      return "a Ctrl+Z";
  }
}

// The Location as the message shows it: the bytes that stop it made visible.
std::string shownLocation(std::string_view location) {
  std::string shown;
  for (char c : location) {
    if (c == '\r') {
      shown += "\\r";
    } else if (c == '\n') {
      shown += "\\n";
    } else if (c == kCtrlZ) {
      shown += "^Z";
    } else {
      shown += c;
    }
  }
  return shown;
}

void checkLocationFits(std::string_view listFileName, std::string_view location) {
  const std::size_t at = findLineBreakingByte(location);
  if (at == std::string_view::npos) return;
  throwFileError("Cannot write file", listFileName,
                 "The location \"" + shownLocation(location) + "\" holds " +
                     std::string(nameOfByte(location[at])) +
                     ", which no line of a list file can hold; nothing was written");
}

void checkLocationIsUtf8(std::string_view listFileName, std::size_t rowNumber,
                         std::string_view location) {
  if (isValidUtf8(location)) return;
  throwFileError("Cannot write file", listFileName,
                 "The location of row " + std::to_string(rowNumber) + " (\"" +
                     fromEightBit(location, TTextEncoding::iso8859_1) +
                     "\") is not UTF-8, which every line of a .m3u8 list must be; nothing was "
                     "written (save it as .m3u to keep its bytes)");
}

// One info text in the list's encoding: UTF-8 in a .m3u8 (bytes that are not UTF-8 taken as
// the 8-bit encoding), and in a .m3u the bytes it was read from where it came from 8-bit
// bytes and each of its characters has one.
void appendInfoText(TTextSink& sink, std::string_view text, const TTrack& row,
                    const TM3uEntryForm& form) {
  if (form.utf8) {
    if (isValidUtf8(text)) {
      appendOneLineText(sink, text);
    } else {
      appendOneLineText(sink, fromEightBit(text, form.eightBitEncoding));
    }
    return;
  }
  if (row.eightBitInfo()) {
    if (const std::optional<std::string> bytes = toEightBit(text, form.eightBitEncoding)) {
      appendOneLineText(sink, *bytes);
      return;
    }
  }
  appendOneLineText(sink, text);
}

}  // namespace

void appendM3uEntry(TTextSink& sink, const TTrack& row, std::string_view location,
                    const TM3uEntryForm& form) {
  appendM3uEntry(sink, row, location, form,
                 findLineBreakingByte(row.textsAfterFileName()) == std::string_view::npos);
}

void appendM3uEntry(TTextSink& sink, const TTrack& row, std::string_view location,
                    const TM3uEntryForm& form, bool noLineBreakingByte) {
  sink.append(kInfoPrefix);
  // Nearly every row of a .m3u has texts that go out as they are kept.
  if (noLineBreakingByte && !form.utf8 && !row.eightBitInfo()) {
    sink.append(row.field(TField::length));
    sink.append(',');
    sink.append(row.field(TField::artist));
    sink.append(kArtistTitleSeparator);
    sink.append(row.field(TField::title));
  } else {
    appendInfoText(sink, row.field(TField::length), row, form);
    sink.append(',');
    appendInfoText(sink, row.field(TField::artist), row, form);
    sink.append(kArtistTitleSeparator);
    appendInfoText(sink, row.field(TField::title), row, form);
  }
  sink.append(kLineEnd);
  sink.append(location);
  sink.append(kLineEnd);
}

void checkLocationsFitTheList(std::string_view listFileName, const TDocument& rows) {
  const bool utf8 = isM3u8FileName(listFileName);
  std::size_t number = 0;
  for (const TTrack& row : rows.tracks()) {
    ++number;
    if (row.removed()) continue;
    checkLocationFits(listFileName, row.location());
    if (utf8) checkLocationIsUtf8(listFileName, number, row.location());
  }
}

void writeListText(std::string_view listFileName, const TDocument& rows, TTextSink& sink,
                   const TListTextForm& form) {
  const TM3uEntryForm entryForm{isM3u8FileName(listFileName), form.eightBitEncoding};
  TListLocations locations(listFileName, form.paths);
  sink.append(kM3UHeader);
  sink.append(kLineEnd);
  std::size_t number = 0;
  for (const TTrack& row : rows.tracks()) {
    ++number;
    if (row.removed()) continue;
    // One scan of all of a row's texts, its Location among them, finds a byte no line holds.
    const bool plain = findLineBreakingByte(row.textsAfterFileName()) == std::string_view::npos;
    if (!plain) checkLocationFits(listFileName, row.location());
    if (entryForm.utf8) checkLocationIsUtf8(listFileName, number, row.location());
    appendM3uEntry(sink, row, locations(row.location()), entryForm, plain);
    sink.flushIfFull();
  }
}

void writeListFile(const std::string& fileName, const TDocument& rows, TNonRegularTarget nonRegular,
                   const TListTextForm& form) {
  const TListFormat format = listFormatOfName(fileName);
  // The XSPF writer refuses no Location; the others stop at one that a line cannot hold, or
  // that a .m3u8 cannot, and that is known before the first byte goes out.
  TSafeFileReplace::write(
      fileName, nonRegular,
      [&](TTextSink& sink) { writeListTextAs(format, fileName, rows, sink, form); },
      [&] {
        if (format != TListFormat::xspf) checkLocationsFitTheList(fileName, rows);
      });
}

void saveas(const std::string& fileName, const TDocument& rows, TRunState& state) {
  writeListFile(fileName, rows, TNonRegularTarget::refuse, state.listForm);
  state.listWritten(fileName);
  state.listStamp = fileStampOf(fileName);
}

}  // namespace tunevine
