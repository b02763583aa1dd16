/*
 * Chooses which reader or writer handles a list, going by the file name first and by the opening
 * bytes when the name does not settle it. Reading a source uses it up, so the bytes examined are
 * kept and replayed ahead of the rest, and the chosen parser still starts at the beginning. UTF-16
 * input is decoded and sent through the same choice once more. Writing has no text to look at and
 * follows the format it is given.
 */
#include "core/playlist/list_format.h"

#include <algorithm>

#include "core/playlist/list_reader.h"
#include "core/playlist/list_writer.h"
#include "core/playlist/m3u_format.h"
#include "core/playlist/pls_format.h"
#include "core/playlist/text_encoding.h"
#include "core/playlist/xspf_reader.h"
#include "core/playlist/xspf_writer.h"

namespace tunevine {

namespace {

// Enough to see past a byte-order mark and a few blank lines to the first word.
constexpr std::size_t kSniffSize = 512;
// How far a plain list (no header) is searched for a NUL byte, which no text list holds.
constexpr std::size_t kPlainListWindow = 64 << 10;

// Only A to Z change; bytes of 0x80 and up pass through whatever the locale.
char lowerAscii(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c + ('a' - 'A')) : c;
}

bool endsWithIgnoringCase(std::string_view text, std::string_view ending) {
  // The length test comes first, as the subtraction after it would wrap for a text shorter than
  // the ending.
  return text.size() >= ending.size() &&
         std::ranges::equal(text.substr(text.size() - ending.size()), ending,
                            [](char a, char b) { return lowerAscii(a) == lowerAscii(b); });
}

// Hands on the bytes looked at to choose the reader, then the rest of the source, so the
// reader sees the list from its first byte.
class TReplaySource : public IByteSource {
 public:
  // Keeps only a reference to rest, which must outlive this object.
  TReplaySource(std::string head, IByteSource& rest) : head_(std::move(head)), rest_(rest) {}
  std::ptrdiff_t read(char* buffer, std::size_t size) override {
    // A read never spans both parts: with a 512-byte head and a 4096-byte buffer the first call
    // gives 512 and the next goes to rest_. An empty head goes straight to rest_, so it is not
    // mistaken for the end.
    if (given_ == head_.size()) return rest_.read(buffer, size);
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
  // m3u is also the answer for unknown extensions, so "notes.txt" gets it too; that result counts
  // only if the extension itself matches.
  return listFormatOfName(fileName) != TListFormat::m3u || isM3uFileName(fileName);
}

bool isM3uFileName(std::string_view fileName) {
  return endsWithIgnoringCase(fileName, ".m3u") || isM3u8FileName(fileName);
}

bool isM3u8FileName(std::string_view fileName) {
  return endsWithIgnoringCase(fileName, ".m3u8");
}

TListFormat listFormatOfText(std::string_view firstBytes) {
  std::string_view text = firstBytes;
  if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
  const auto start = text.find_first_not_of(" \t\r\n");
  // Blank or empty text has no first word to judge by; returning here also keeps npos out of
  // remove_prefix.
  if (start == std::string_view::npos) return TListFormat::m3u;
  text.remove_prefix(start);
  constexpr std::string_view kSection = "[playlist]";
  if (text.size() >= kSection.size() &&
      std::ranges::equal(text.substr(0, kSection.size()), kSection,
                         [](char a, char b) { return lowerAscii(a) == b; })) {
    return TListFormat::pls;
  }
  return text.starts_with('<') ? TListFormat::xspf : TListFormat::m3u;
}

namespace {

// Reads up to size bytes into head; false on a read error.
bool readHead(IByteSource& source, std::string& head, std::size_t size) {
  // The size is the total wanted, counting what head already holds, so a second call with a larger
  // size extends the first.
  std::size_t have = head.size();
  head.resize(size);
  // A source may give fewer bytes than asked for, so reading goes on until head is full or the
  // source ends.
  while (have < head.size()) {
    const std::ptrdiff_t got = source.read(head.data() + have, head.size() - have);
    if (got < 0) return false;
    if (got == 0) break;
    have += static_cast<std::size_t>(got);
  }
  head.resize(have);
  return true;
}

TReadOutcome parseByText(IByteSource& source, std::string_view listFileName, PathStyle style,
                         std::vector<TTrack>& out, const TListReadOptions& options, bool decoded) {
  std::string head;
  if (!readHead(source, head, kSniffSize)) return TReadOutcome::fileIOError;
  const bool modern = options.mode == TRulesMode::modern;
  // This must come before the NUL search below: ASCII characters in UTF-16 each carry a zero byte.
  // The decoded flag limits the decoding to one round.
  if (modern && !decoded && head.size() >= 2 &&
      (head.starts_with("\xFF\xFE") || head.starts_with("\xFE\xFF"))) {
    const bool bigEndian = head[0] == '\xFE';
    // The two bytes of the mark are dropped here, their order having been noted in bigEndian.
    TReplaySource replay(head.substr(2), source);
    TUtf16Source utf8(replay, bigEndian);
    return parseByText(utf8, listFileName, style, out, options, true);
  }
  const TListFormat format = listFormatOfText(head);
  if (format == TListFormat::pls) {
    TReplaySource replay(std::move(head), source);
    return parsePlsBody(replay, listFileName, style, out, options.maxLineLength);
  }
  if (format == TListFormat::xspf) {
    TReplaySource replay(std::move(head), source);
    return parseXspfBody(replay, listFileName, style, out);
  }
  TListReadOptions m3u = options;
  if (modern) {
    // Removed before the header test, which would otherwise fail on a list that starts with the
    // mark.
    if (head.starts_with("\xEF\xBB\xBF")) head.erase(0, 3);
    // A plain list has no header; a file that holds a NUL early is none whatever its name.
    if (isM3uFileName(listFileName) && !head.starts_with(kM3UHeader)) {
      // Grows head from at most 512 bytes to as much as 64 KiB; the replay below hands all of it
      // on.
      if (!readHead(source, head, kPlainListWindow)) return TReadOutcome::fileIOError;
      if (head.find('\0') != std::string::npos) return TReadOutcome::unknownFileType;
      m3u.headerOptional = true;
    }
  }
  TReplaySource replay(std::move(head), source);
  return parseListBody(replay, listFileName, style, out, m3u);
}

}  // namespace

TReadOutcome parseAnyListBody(IByteSource& source, std::string_view listFileName, PathStyle style,
                              std::vector<TTrack>& out, const TListReadOptions& options) {
  // A .pls or .xspf name decides without any byte being read, so the source goes to its parser
  // directly, with no replay.
  switch (listFormatOfName(listFileName)) {
    case TListFormat::pls:
      return parsePlsBody(source, listFileName, style, out, options.maxLineLength);
    case TListFormat::xspf:
      return parseXspfBody(source, listFileName, style, out);
    case TListFormat::m3u:
      break;
  }
  return parseByText(source, listFileName, style, out, options, false);
}

void writeListTextAs(TListFormat format, std::string_view listFileName, const TDocument& rows,
                     TTextSink& sink, const TListTextForm& form) {
  switch (format) {
    case TListFormat::pls:
      writePlsText(listFileName, rows, sink, form.paths);
      return;
    case TListFormat::xspf:
      writeXspfText(listFileName, rows, sink, form.paths);
      return;
    case TListFormat::m3u:
      writeListText(listFileName, rows, sink, form);
      return;
  }
}

}  // namespace tunevine
