#include "core/playlist/m3u_format.h"

#include <cstdint>
#include <cstring>

namespace tunevine {

std::size_t findLineBreakingByte(std::string_view text) {
  // Every text of every row passes here on each save, and almost none holds a control
  // byte: eight bytes at a time are tested for one below 27 (the largest of the three), and
  // only such a word is looked at byte by byte.
  constexpr std::uint64_t kOnes = 0x0101010101010101ULL;
  constexpr std::uint64_t kHighBits = 0x8080808080808080ULL;
  std::size_t at = 0;
  for (; at + 8 <= text.size(); at += 8) {
    std::uint64_t word;
    std::memcpy(&word, text.data() + at, sizeof word);
    if (((word - kOnes * (kCtrlZ + 1)) & ~word & kHighBits) == 0) continue;
    for (std::size_t i = at; i < at + 8; ++i) {
      if (isLineBreakingByte(text[i])) return i;
    }
  }
  for (; at < text.size(); ++at) {
    if (isLineBreakingByte(text[at])) return at;
  }
  return std::string_view::npos;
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
  info.artist = rest.substr(0, separator);
  info.title = rest.substr(separator + kArtistTitleSeparator.size());
  return info;
}

}  // namespace tunevine
