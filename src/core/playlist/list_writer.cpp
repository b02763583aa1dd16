#include "core/playlist/list_writer.h"

#include "core/app/system_error.h"
#include "core/playlist/list_format.h"
#include "core/playlist/m3u_format.h"

namespace tunevine {

namespace {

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

void appendInfoText(TTextSink& sink, std::string_view text) {
  for (;;) {
    const std::size_t at = findLineBreakingByte(text);
    if (at == std::string_view::npos) {
      sink.append(text);
      return;
    }
    sink.append(text.substr(0, at));
    sink.append(' ');
    text.remove_prefix(at + 1);
  }
}

void checkLocationFits(std::string_view listFileName, std::string_view location) {
  const std::size_t at = findLineBreakingByte(location);
  if (at == std::string_view::npos) return;
  throwFileError("Cannot write file", listFileName,
                 "The location \"" + shownLocation(location) + "\" holds " +
                     std::string(nameOfByte(location[at])) +
                     ", which no line of a list file can hold; nothing was written");
}

// One row's two lines: the info line and the path line. A row whose texts hold no line
// breaking byte at all (nearly every row) has its texts written as they are.
void appendEntryText(TTextSink& sink, const TPlaylistRow& row, bool plain) {
  sink.append(kInfoPrefix);
  if (plain) {
    sink.append(row.SubItem(0));
    sink.append(',');
    sink.append(row.SubItem(1));
    sink.append(kArtistTitleSeparator);
    sink.append(row.SubItem(2));
  } else {
    appendInfoText(sink, row.SubItem(0));
    sink.append(',');
    appendInfoText(sink, row.SubItem(1));
    sink.append(kArtistTitleSeparator);
    appendInfoText(sink, row.SubItem(2));
  }
  sink.append(kLineEnd);
  sink.append(row.Location());
  sink.append(kLineEnd);
}

}  // namespace

void checkLocationsFitTheList(std::string_view listFileName, const TPlaylistRows& rows) {
  for (const TPlaylistRow& row : rows.All()) {
    if (!row.Cut) checkLocationFits(listFileName, row.Location());
  }
}

void writeListText(std::string_view listFileName, const TPlaylistRows& rows, TTextSink& sink) {
  sink.append(kM3UHeader);
  sink.append(kLineEnd);
  for (const TPlaylistRow& row : rows.All()) {
    if (row.Cut) continue;
    const bool plain = findLineBreakingByte(row.SubItemBytes()) == std::string_view::npos;
    if (!plain) checkLocationFits(listFileName, row.Location());
    appendEntryText(sink, row, plain);
    sink.flushIfFull();
  }
}

void writeListFile(const std::string& fileName, const TPlaylistRows& rows,
                   TNonRegularTarget nonRegular) {
  const TListFormat format = listFormatOfName(fileName);
  // The XSPF writer refuses no Location; the others stop at one that a line cannot hold.
  TSafeFileReplace::write(
      fileName, nonRegular, [&](TTextSink& sink) { writeListTextAs(format, fileName, rows, sink); },
      [&] {
        if (format != TListFormat::xspf) checkLocationsFitTheList(fileName, rows);
      });
}

void saveas(const std::string& fileName, const TPlaylistRows& rows, TRunState& state) {
  writeListFile(fileName, rows, TNonRegularTarget::refuse);
  state.listWritten(fileName);
}

}  // namespace tunevine
