#pragma once

#include <string>
#include <string_view>

#include "core/playlist/text_sink.h"

namespace tunevine {

inline constexpr std::string_view kM3UHeader = "#EXTM3U";
inline constexpr std::string_view kInfoPrefix = "#EXTINF:";
inline constexpr std::string_view kLineEnd = "\r\n";
inline constexpr std::string_view kArtistTitleSeparator = " - ";

// CR, LF and Ctrl+Z: the bytes a text cannot hold inside a line of the list, since the
// reader ends or cuts the line at them.
inline constexpr char kCtrlZ = 26;
// The position of the first such byte, or npos.
std::size_t findLineBreakingByte(std::string_view text);

// The text on one line of a list: each CR, LF or Ctrl+Z written as a blank, since the reader
// would end or cut the line there.
void appendOneLineText(TTextSink& sink, std::string_view text);

// The three texts of an info line, as views into that line.
struct TEntryInfo {
  std::string_view length;
  std::string_view artist;
  std::string_view title;
};

// Splits the text after "#EXTINF:". The length runs to the first ","; with no comma it is
// the whole text. After the comma, artist and title part at the first " - ", where a
// text starting "- " has an empty artist; without a separator the whole text is the title.
TEntryInfo splitInfoText(std::string_view afterPrefix);

}  // namespace tunevine
