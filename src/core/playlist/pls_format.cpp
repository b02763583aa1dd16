/*
 * Reads and writes PLS lists. On reading, chunks from the source go through a line splitter to a
 * collector, which gathers the keys by entry number and makes rows only after the input has ended,
 * because the lines of one entry may stand anywhere in the section. On writing, the Locations are
 * checked first, then the rows go out numbered from 1. Both directions share the artist and title
 * rules of the M3U info line, so a change to splitInfoText affects what the writer here must put
 * out.
 */
#include "core/playlist/pls_format.h"

#include <charconv>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "core/playlist/line_splitter.h"
#include "core/playlist/list_reader.h"
#include "core/playlist/list_writer.h"
#include "core/playlist/m3u_format.h"
#include "core/playlist/uri.h"

namespace tunevine {

namespace {

constexpr std::size_t kChunkSize = 1 << 16;

char lowerAscii(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c + ('a' - 'A')) : c;
}

std::string_view trimmed(std::string_view text) {
  const auto start = text.find_first_not_of(" \t");
  if (start == std::string_view::npos) return {};
  const auto end = text.find_last_not_of(" \t");
  return text.substr(start, end - start + 1);
}

// Only text is lowered, so lowerPrefix must already be in lower case.
bool startsWithIgnoringCase(std::string_view text, std::string_view lowerPrefix) {
  if (text.size() < lowerPrefix.size()) return false;
  for (std::size_t i = 0; i < lowerPrefix.size(); ++i) {
    if (lowerAscii(text[i]) != lowerPrefix[i]) return false;
  }
  return true;
}

// An entry as far as its lines have been seen. file is optional so that a missing FileN line,
// which drops the entry, differs from one with an empty value, which still makes a row.
struct TPlsEntry {
  std::optional<std::string> file;
  std::string title;
  std::string length;
};

enum class TPlsField { file, title, length };

// "File12" gives file and 12; any other key (NumberOfEntries, Version, foreign ones) nothing.
std::optional<std::pair<TPlsField, std::uint64_t>> entryKey(std::string_view key) {
  static constexpr std::pair<std::string_view, TPlsField> kFields[] = {
      {"file", TPlsField::file}, {"title", TPlsField::title}, {"length", TPlsField::length}};
  for (const auto& [name, field] : kFields) {
    if (!startsWithIgnoringCase(key, name)) continue;
    const std::string_view digits = key.substr(name.size());
    std::uint64_t number = 0;
    // The number must fill the rest of the key: "File", "File1x" and a number too large for 64
    // bits are all refused. Leading zeros do not count, so "File07" and "File7" name the same
    // entry.
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), number);
    if (digits.empty() || error != std::errc() || end != digits.data() + digits.size()) {
      return std::nullopt;
    }
    return std::pair{field, number};
  }
  return std::nullopt;
}

class TPlsCollector {
 public:
  // False once the first line that is not blank turned out not to open the section.
  bool takeLine(std::string_view line) {
    // A UTF-8 byte order mark is dropped from the very first line only, as it would otherwise hide
    // the section name.
    if (firstLine_ && line.starts_with("\xEF\xBB\xBF")) line.remove_prefix(3);
    firstLine_ = false;
    const std::string_view text = trimmed(line);
    if (!inSection_) {
      if (text.empty()) return true;
      // "[playlist]" has 10 characters, so the size test turns the prefix test into a test for the
      // whole line.
      inSection_ = text.size() == 10 && startsWithIgnoringCase(text, "[playlist]");
      return inSection_;
    }
    const auto equals = line.find('=');
    if (equals == std::string_view::npos) return true;
    const auto key = entryKey(trimmed(line.substr(0, equals)));
    if (!key) return true;
    // Only the first "=" divides, so "File1=a=b.mp3" gives "a=b.mp3". File and title keep their
    // outer blanks, which may belong to the name; the length is trimmed.
    const std::string_view value = line.substr(equals + 1);
    // Makes the entry at its first key. A repeated key replaces the earlier value.
    TPlsEntry& entry = entries_[key->second];
    switch (key->first) {
      case TPlsField::file:
        entry.file.emplace(value);
        break;
      case TPlsField::title:
        entry.title.assign(value);
        break;
      case TPlsField::length:
        entry.length.assign(trimmed(value));
        break;
    }
    return true;
  }

  bool sawSection() const { return inSection_; }

  // To be called once the input has ended. The map hands the entries out in the order of their
  // numbers, gaps included, and is emptied afterwards.
  void appendRows(std::string_view listFileName, PathStyle style, std::vector<TTrack>& out) {
    const std::string_view folder = folderWithSeparatorOf(style, listFileName);
    for (auto& [number, entry] : entries_) {
      if (!entry.file) continue;
      const std::string& file = *entry.file;
      std::string location;
      const bool fileUri = isFileUri(file);
      if (fileUri) {
        location = locationOfUri(file, style);
      } else if (isRemoteLocation(file) || isAbsolutePath(style, file)) {
        location = file;
      } else {
        location.assign(folder).append(file);
      }
      // The title splits as the text after an info line's length does.
      const std::string infoText = "," + entry.title;
      // The comma in front stands for an empty length, so commas inside the title stay in it. info
      // holds views into infoText, which must therefore be a named string that outlives them.
      const TEntryInfo info = splitInfoText(infoText);
      TFieldTexts texts{};
      // The caption comes from the path as written in the list, except for a file URI, where the
      // decoded path is used.
      texts[TField::fileName] =
          captionOfPathLine(style, fileUri ? std::string_view(location) : file);
      texts[TField::length] = entry.length;
      texts[TField::artist] = info.artist;
      texts[TField::title] = info.title;
      texts[TField::location] = location;
      out.emplace_back(texts, rsUntouched);
    }
    entries_.clear();
  }

 private:
  bool firstLine_ = true;
  bool inSection_ = false;
  std::map<std::uint64_t, TPlsEntry> entries_;
};

// Takes "215" and "-1" but not "-", "3:35" or an empty text. At most 18 digits pass, which fit a
// signed 64-bit number.
bool isWholeSeconds(std::string_view text) {
  if (text.starts_with('-')) text.remove_prefix(1);
  return !text.empty() && text.size() <= 18 &&
         text.find_first_not_of("0123456789") == std::string_view::npos;
}

}  // namespace

TReadOutcome parsePlsBody(IByteSource& source, std::string_view listFileName, PathStyle style,
                          std::vector<TTrack>& out, std::size_t maxLineLength) {
  TPlsCollector collector;
  TLineSplitter splitter(
      [&collector](std::string_view line, std::string*) { return collector.takeLine(line); },
      maxLineLength);
  auto chunk = std::make_unique_for_overwrite<char[]>(kChunkSize);
  TReadOutcome outcome = TReadOutcome::ok;
  for (;;) {
    const std::ptrdiff_t got = source.read(chunk.get(), kChunkSize);
    // A read error ends the loop but not the function: the rows gathered so far are still
    // appended, and the outcome tells of the error.
    if (got < 0) {
      outcome = TReadOutcome::fileIOError;
      break;
    }
    if (got == 0 || !splitter.feed({chunk.get(), static_cast<std::size_t>(got)})) break;
  }
  splitter.finish();
  // This test goes before the others, so input without the section gives unknownFileType and no
  // rows, whatever ended the loop.
  if (!collector.sawSection()) return TReadOutcome::unknownFileType;
  collector.appendRows(listFileName, style, out);
  return splitter.lineTooLong() ? TReadOutcome::lineTooLong : outcome;
}

void writePlsText(std::string_view listFileName, const TDocument& rows, TTextSink& sink,
                  TLocationForm form) {
  // Must stay ahead of the first append: it throws on a Location with a line breaking byte, and
  // the Locations are written below without replacing any.
  checkLocationsFitTheList(listFileName, rows);
  TListLocations locations(listFileName, form);
  sink.append("[playlist]\n");
  std::size_t number = 0;
  for (const TTrack& row : rows.tracks()) {
    if (row.removed()) continue;
    // Removed rows take no number, so the entries run without gaps and the last number is also the
    // NumberOfEntries at the end.
    const std::string n = std::to_string(++number);
    sink.append("File" + n + "=");
    sink.append(locations(row.location()));
    sink.append('\n');
    const std::string_view artist = row.field(TField::artist);
    const std::string_view title = row.field(TField::title);
    // An artist alone is written as "Artist - ", which splits back into the artist and an empty
    // title. A lone title "Live - 1999" becomes "- Live - 1999", which splits back into an empty
    // artist and the whole title.
    if (!artist.empty() || !title.empty()) {
      sink.append("Title" + n + "=");
      if (!artist.empty()) {
        appendOneLineText(sink, artist);
        sink.append(kArtistTitleSeparator);
      } else if (title.starts_with("- ") || title.find(kArtistTitleSeparator) != title.npos) {
        // Without it the reader would take the title's first part for an artist.
        sink.append("- ");
      }
      appendOneLineText(sink, title);
      sink.append('\n');
    }
    // Any other length, such as "3:35", is left out, and the entry then has no Length line.
    if (isWholeSeconds(row.field(TField::length))) {
      sink.append("Length" + n + "=");
      sink.append(row.field(TField::length));
      sink.append('\n');
    }
    sink.flushIfFull();
  }
  sink.append("NumberOfEntries=" + std::to_string(number) + "\nVersion=2\n");
}

}  // namespace tunevine
