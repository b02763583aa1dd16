/*
 * Picks the parser or writer for a list. Reading goes by the extension first; where that gives
 * m3u, up to 512 leading bytes are examined and then replayed ahead of the rest of the source, so
 * the chosen parser still starts at the first byte. Writing uses the format its caller passes in.
 */
#include "core/playlist/list_format.h"

#include <algorithm>

#include "core/playlist/list_reader.h"
#include "core/playlist/list_writer.h"
#include "core/playlist/pls_format.h"
#include "core/playlist/xspf_reader.h"
#include "core/playlist/xspf_writer.h"

namespace tunevine {

namespace {

// Enough to see past a byte-order mark and a few blank lines to the first word.
constexpr std::size_t kSniffSize = 512;

char lowerAscii(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c + ('a' - 'A')) : c;
}

// The length test comes first because the subtraction after it would wrap for a text shorter than
// the ending.
bool endsWithIgnoringCase(std::string_view text, std::string_view ending) {
  return text.size() >= ending.size() &&
         std::ranges::equal(text.substr(text.size() - ending.size()), ending,
                            [](char a, char b) { return lowerAscii(a) == lowerAscii(b); });
}

// Hands on the bytes looked at to choose the reader, then the rest of the source, so the
// reader sees the list from its first byte.
class TReplaySource : public IByteSource {
 public:
  TReplaySource(std::string head, IByteSource& rest) : head_(std::move(head)), rest_(rest) {}
  std::ptrdiff_t read(char* buffer, std::size_t size) override {
    // Once the head is used up, or if it was empty from the start, reads go straight to the
    // source, and its 0 or -1 reaches the parser unchanged.
    if (given_ == head_.size()) return rest_.read(buffer, size);
    // One read never joins head and source: with a 512-byte head and a larger buffer, the first
    // read gives 512 and the second asks the source. Callers must take a short count as normal and
    // only 0 as the end.
    const std::size_t count = std::min(size, head_.size() - given_);
    std::copy_n(head_.data() + given_, count, buffer);
    given_ += count;
    return static_cast<std::ptrdiff_t>(count);
  }

 private:
  std::string head_;
  std::size_t given_ = 0;
  IByteSource& rest_;
};

}  // namespace

TListFormat listFormatOfName(std::string_view fileName) {
  if (endsWithIgnoringCase(fileName, ".pls")) return TListFormat::pls;
  if (endsWithIgnoringCase(fileName, ".xspf")) return TListFormat::xspf;
  return TListFormat::m3u;
}

bool isListFileName(std::string_view fileName) {
  // The m3u answer also covers unknown endings, so it needs its own test: "notes.txt" gives m3u
  // there but false here.
  return listFormatOfName(fileName) != TListFormat::m3u || endsWithIgnoringCase(fileName, ".m3u");
}

std::string_view locationInForm(std::string_view location, std::string_view listFolder,
                                TLocationForm form) {
  // The folder must come with its closing separator: "/a/" turns "/a/b.mp3" into "b.mp3", while
  // "/a" would leave "/b.mp3". The strict size test keeps the result from being empty.
  if (form == TLocationForm::relativeToList && !listFolder.empty() &&
      location.size() > listFolder.size() && location.starts_with(listFolder)) {
    return location.substr(listFolder.size());
  }
  return location;
}

TListFormat listFormatOfText(std::string_view firstBytes) {
  std::string_view text = firstBytes;
  if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
  const auto start = text.find_first_not_of(" \t\r\n");
  if (start == std::string_view::npos) return TListFormat::m3u;
  text.remove_prefix(start);
  constexpr std::string_view kSection = "[playlist]";
  // Only the text's side is lowered, as kSection is lower case already; "[PlayList]" matches.
  if (text.size() >= kSection.size() &&
      std::ranges::equal(text.substr(0, kSection.size()), kSection,
                         [](char a, char b) { return lowerAscii(a) == b; })) {
    return TListFormat::pls;
  }
  return text.starts_with('<') ? TListFormat::xspf : TListFormat::m3u;
}

TReadOutcome parseAnyListBody(IByteSource& source, std::string_view listFileName, PathStyle style,
                              std::vector<TPlaylistRow>& out) {
  TListFormat format = listFormatOfName(listFileName);
  if (format == TListFormat::m3u) {
    std::string head(kSniffSize, '\0');
    std::size_t have = 0;
    // A pipe may hand over fewer bytes than asked for, so reading goes on until the buffer is full
    // or the source ends.
    while (have < head.size()) {
      const std::ptrdiff_t got = source.read(head.data() + have, head.size() - have);
      if (got < 0) return TReadOutcome::fileIOError;
      if (got == 0) break;
      have += static_cast<std::size_t>(got);
    }
    // Cuts off the unused zero bytes, which would otherwise be replayed as part of a short list.
    head.resize(have);
    format = listFormatOfText(head);
    TReplaySource replay(std::move(head), source);
    return format == TListFormat::pls    ? parsePlsBody(replay, listFileName, style, out)
           : format == TListFormat::xspf ? parseXspfBody(replay, listFileName, style, out)
                                         : parseListBody(replay, listFileName, style, out);
  }
  // The m3u case has returned above, so what is not pls here is xspf.
  return format == TListFormat::pls ? parsePlsBody(source, listFileName, style, out)
                                    : parseXspfBody(source, listFileName, style, out);
}

void writeListTextAs(TListFormat format, std::string_view listFileName, const TPlaylistRows& rows,
                     TTextSink& sink, TLocationForm form) {
  switch (format) {
    case TListFormat::pls:
      writePlsText(listFileName, rows, sink, form);
      return;
    case TListFormat::xspf:
      writeXspfText(listFileName, rows, sink, form);
      return;
    case TListFormat::m3u:
      writeListText(listFileName, rows, sink);
      return;
  }
}

}  // namespace tunevine
