/*
 * Turns track texts into single list lines and splits info lines back into their parts. The
 * writing side replaces the bytes that would end a line; the reading side only cuts views, so what
 * splitInfoText returns lives no longer than the text passed in.
 */
#include "core/playlist/m3u_format.h"

#include "core/app/byte_scan.h"

namespace tunevine {

std::size_t findLineBreakingByte(std::string_view text) {
  const std::size_t at = findFirstOf<'\r', '\n', kCtrlZ>(text);
  return at == text.size() ? std::string_view::npos : at;
}

void appendOneLineText(TTextSink& sink, std::string_view text) {
  for (;;) {
    const std::size_t at = findLineBreakingByte(text);
    if (at == std::string_view::npos) {
      sink.append(text);
      return;
    }
    // Each byte gets its own blank, so a CR LF pair between two words becomes two blanks.
    sink.append(text.substr(0, at));
    sink.append(' ');
    text.remove_prefix(at + 1);
  }
}

TEntryInfo splitInfoText(std::string_view afterPrefix) {
  TEntryInfo info;
  const auto comma = afterPrefix.find(',');
  if (comma == std::string_view::npos) {
    info.length = afterPrefix;
    return info;
  }
  info.length = afterPrefix.substr(0, comma);
  const std::string_view rest = afterPrefix.substr(comma + 1);
  // Search " " + rest without building it: a separator at the very start of that text
  // is rest beginning with "- ".
  if (rest.starts_with("- ")) {
    info.title = rest.substr(2);
    return info;
  }
  const auto separator = rest.find(kArtistTitleSeparator);
  if (separator == std::string_view::npos) {
    info.title = rest;
    return info;
  }
  // Only the first separator divides: "215,Artist - Song - Live" gives 215, "Artist" and "Song -
  // Live".
  info.artist = rest.substr(0, separator);
  info.title = rest.substr(separator + kArtistTitleSeparator.size());
  return info;
}

}  // namespace tunevine
