// Lists as other programs write them, read in the modern rules and saved back; the historic
// rules keep refusing what they always refused.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/app/system_error.h"
#include "core/playlist/list_format.h"
#include "core/playlist/list_reader.h"
#include "core/playlist/list_writer.h"
#include "core/playlist/text_encoding.h"

namespace tunevine {
namespace {

struct TRead {
  TReadOutcome outcome;
  std::vector<TTrack> rows;
  TListReadFacts facts;
};

// Reads with posix paths under the options that belong to the mode. The list name opens no file:
// its extension can decide whether a list without a header is accepted, and relative paths start
// from its folder, so "a.mp3" in "/l/x.m3u" becomes "/l/a.mp3".
TRead readAs(std::string_view bytes, std::string_view listName,
             TRulesMode mode = TRulesMode::modern,
             std::optional<TTextEncoding> chosen = std::nullopt) {
  TRead read;
  TMemorySource source(bytes);
  TListReadOptions options = readOptionsOf(mode);
  // The reader reports its counts through this pointer, so read has to outlive the parse below.
  options.facts = &read.facts;
  // The two members go together: one carries the encoding, the other says that it was chosen.
  // Without a choice the defaults of the mode stand.
  if (chosen) {
    options.infoEncoding = *chosen;
    options.encodingChosen = true;
  }
  read.outcome = parseAnyListBody(source, listName, PathStyle::posix, read.rows, options);
  return read;
}

// Copies the rows into a document and collects the written list in memory; the list name picks the
// format rules and no file is made. An error thrown by the writer passes through to the caller,
// which the .m3u8 path test relies on.
std::string savedText(const std::vector<TTrack>& parsed, std::string_view listName,
                      const TListTextForm& form = {}) {
  TDocument rows;
  for (const TTrack& row : parsed) rows.append(row);
  std::string text;
  TTextSink sink([&text](std::string_view bytes) { text.append(bytes); });
  writeListText(listName, rows, sink, form);
  // Flushed before text is returned, so that bytes the sink may still hold are not missing from
  // the comparison.
  sink.flush();
  return text;
}

// Widens ASCII by pairing each character with a zero byte, after the byte-order mark. '#' (0x23)
// becomes 00 23 in big-endian order and 23 00 in little-endian. Characters above 0x7F would come
// out wrong, as char is not mapped to code points here.
std::string utf16(std::string_view ascii, bool bigEndian) {
  std::string out = bigEndian ? "\xFE\xFF" : "\xFF\xFE";
  for (const char c : ascii) {
    if (bigEndian) out += '\0';
    out += c;
    if (!bigEndian) out += '\0';
  }
  return out;
}

struct TListCase {
  const char* what;
  std::string bytes;
  const char* listName;
  // the first row read: Length, Artist, Title, Location, caption
  std::string length, artist, title, location, caption;
  std::size_t rowCount;
  // what Save writes for that row (a .m3u list of the same name), after the header
  std::string savedEntry;
};

TEST(ListsFromOtherPrograms, ReadAndSavedBack) {
  const std::string crlf = "\r\n";
  // A row without info text is saved with an empty length, artist and title, hence "#EXTINF:, - ".
  // In the Windows-1252 case byte 0x81 has no character of its own and is read as U+0081 (C2 81),
  // which lets it go back to the same byte.
  const TListCase cases[] = {
      {"UTF-8 byte-order mark", "\xEF\xBB\xBF#EXTM3U\n#EXTINF:12,A - B\n/m/a.mp3\n", "/l/x.m3u8",
       "12", "A", "B", "/m/a.mp3", "a.mp3", 1, "#EXTINF:12,A - B\r\n/m/a.mp3\r\n"},
      {"UTF-16LE with its mark", utf16("#EXTM3U\r\n#EXTINF:1,A - B\r\nsub/a.mp3\r\n", false),
       "/l/x.m3u", "1", "A", "B", "/l/sub/a.mp3", "a.mp3", 1,
       "#EXTINF:1,A - B\r\n/l/sub/a.mp3\r\n"},
      {"UTF-16BE with its mark", utf16("#EXTM3U\n/m/a.mp3\n", true), "/l/x.m3u", "", "", "",
       "/m/a.mp3", "a.mp3", 1, "#EXTINF:, - \r\n/m/a.mp3\r\n"},
      {"no header, .m3u", "a.mp3\nb.mp3\n", "/l/x.m3u", "", "", "", "/l/a.mp3", "a.mp3", 2,
       "#EXTINF:, - \r\n/l/a.mp3\r\n"},
      {"no header, .M3U8 with comments", "#PLAYLIST:Mix\n#EXTGRP:g\n/m/a.mp3\n", "/l/X.M3U8", "",
       "", "", "/m/a.mp3", "a.mp3", 1, "#EXTINF:, - \r\n/m/a.mp3\r\n"},
      {"file URI with escapes", "#EXTM3U\n#EXTINF:-1,A - B\nfile:///m/My%20Song%23%25.mp3\n",
       "/l/x.m3u", "-1", "A", "B", "/m/My Song#%.mp3", "My Song#%.mp3", 1,
       "#EXTINF:-1,A - B\r\n/m/My Song#%.mp3\r\n"},
      {"Windows separators", "#EXTM3U\n#EXTINF:245.5,A - B\nsub\\dir\\a.mp3\n", "/l/x.m3u", "245.5",
       "A", "B", "/l/sub/dir/a.mp3", "a.mp3", 1, "#EXTINF:245.5,A - B\r\n/l/sub/dir/a.mp3\r\n"},
      {"#EXTALB and #EXTGRP between entries",
       "#EXTM3U\n#EXTALB:x\n#EXTINF:3,A - B\n#EXTGRP:y\n/m/a.mp3\n", "/l/x.m3u", "3", "A", "B",
       "/m/a.mp3", "a.mp3", 1, "#EXTINF:3,A - B\r\n/m/a.mp3\r\n"},
      {"Windows-1252 info text", "#EXTM3U\n#EXTINF:3,Caf\xE9 \x80 - \x81\n/m/a.mp3\n", "/l/x.m3u",
       "3", "Caf\xC3\xA9 \xE2\x82\xAC", "\xC2\x81", "/m/a.mp3", "a.mp3", 1,
       "#EXTINF:3,Caf\xE9 \x80 - \x81\r\n/m/a.mp3\r\n"},
  };
  for (const TListCase& c : cases) {
    SCOPED_TRACE(c.what);
    const TRead read = readAs(c.bytes, c.listName);
    ASSERT_EQ(read.outcome, TReadOutcome::ok);
    // Fatal on a mismatch, because front() below needs at least one row.
    ASSERT_EQ(read.rows.size(), c.rowCount);
    const TTrack& row = read.rows.front();
    EXPECT_EQ(row.field(TField::length), c.length);
    EXPECT_EQ(row.field(TField::artist), c.artist);
    EXPECT_EQ(row.field(TField::title), c.title);
    EXPECT_EQ(row.location(), c.location);
    EXPECT_EQ(row.fileName(), c.caption);
    // The first row alone is saved, so the two-row case still expects one entry. The name is a
    // .m3u even for lists read as .m3u8.
    const std::string saved = savedText({row}, "/l/x.m3u");
    EXPECT_EQ(saved, "#EXTM3U" + crlf + c.savedEntry);
  }
}

// A line that names a folder keeps its last name with its separator, as a path line always
// has, whichever form turned it into a path.
TEST(ListsFromOtherPrograms, AFolderLineKeepsItsNameWhateverItsForm) {
  // The same folder written as a Windows path, a file URI and a relative path. The list has no
  // header, so its .m3u name is what gets it accepted.
  const TRead read = readAs("C:\\music\\dir\\\nfile:///music/dir/\nmusic/dir/\n", "/lists/x.m3u");
  ASSERT_EQ(read.rows.size(), 3u);
  for (const TTrack& row : read.rows) {
    SCOPED_TRACE(std::string(row.location()));
    EXPECT_EQ(row.fileName(), "dir/");
    EXPECT_TRUE(row.location().ends_with(row.fileName()));
  }
}

TEST(ListsFromOtherPrograms, ChosenEncodingAndUtf8Saves) {
  // Windows-1251 text is valid in no UTF-8 reading; chosen, it reads as Cyrillic, goes back
  // to its bytes in a .m3u and to UTF-8 in a .m3u8.
  const std::string list = "#EXTM3U\n#EXTINF:3,\xCC\xE8\xF0 - \xC4\xE0\n/m/a.mp3\n";
  // In Windows-1251 the bytes CC E8 F0 are U+041C, U+0438 and U+0440, which in UTF-8 are D0 9C, D0
  // B8 and D1 80.
  const TRead read = readAs(list, "/l/x.m3u", TRulesMode::modern, TTextEncoding::windows1251);
  ASSERT_EQ(read.rows.size(), 1u);
  EXPECT_EQ(read.rows[0].field(TField::artist), "\xD0\x9C\xD0\xB8\xD1\x80");  // "Мир"
  EXPECT_TRUE(read.rows[0].eightBitInfo());
  const TListTextForm form(TLocationForm::absolute, TTextEncoding::windows1251);
  EXPECT_EQ(savedText(read.rows, "/l/x.m3u", form),
            "#EXTM3U\r\n#EXTINF:3,\xCC\xE8\xF0 - \xC4\xE0\r\n/m/a.mp3\r\n");
  // The same form is passed as for the .m3u above: the .m3u8 name overrides its 8-bit encoding.
  EXPECT_EQ(savedText(read.rows, "/l/x.m3u8", form),
            "#EXTM3U\r\n#EXTINF:3,\xD0\x9C\xD0\xB8\xD1\x80 - \xD0\x94\xD0\xB0\r\n/m/a.mp3\r\n");
  // A row changed to a text the 8-bit encoding lacks is written as typed.
  std::vector<TTrack> changed = read.rows;
  // U+2603, a snowman, which Windows-1251 cannot express.
  changed[0].setField(TField::title, "\xE2\x98\x83");
  EXPECT_NE(savedText(changed, "/l/x.m3u", form).find(" - \xE2\x98\x83\r\n"), std::string::npos);

  // A path that is not UTF-8 cannot go into a .m3u8: the save stops, naming the row.
  std::vector<TTrack> bytes = readAs("#EXTM3U\n/m/ok.mp3\n/m/caf\xE9.mp3\n", "/l/x.m3u").rows;
  try {
    savedText(bytes, "/l/x.m3u8");
    // Reached when nothing was thrown; without it a save that wrongly succeeds would pass the
    // test.
    ADD_FAILURE() << "a path that is not UTF-8 was written to a .m3u8";
  } catch (const TSystemError& error) {
    // Rows are counted from 1 in the message: ok.mp3 is row 1 and the path with the bare E9 byte
    // is row 2.
    EXPECT_NE(std::string(error.what()).find("row 2"), std::string::npos) << error.what();
  }
  // A .m3u takes the same path, byte for byte.
  EXPECT_EQ(savedText(bytes, "/l/x.m3u"),
            "#EXTM3U\r\n#EXTINF:, - \r\n/m/ok.mp3\r\n#EXTINF:, - \r\n/m/caf\xE9.mp3\r\n");
}

TEST(ListsFromOtherPrograms, WhatStaysUnknown) {
  std::string binary = "ID3\x03";
  // The NUL is added as a string of its own, since one inside the literal would end the text
  // there.
  binary += std::string(1, '\0') + "rest of an mp3\n";
  std::string lateNul(70 << 10, 'a');
  lateNul[0] = '\n';
  // Index 65535, the last byte of the first 64 KiB, so a check that stops one byte early would
  // miss it.
  lateNul[(64 << 10) - 1] = '\0';
  const std::pair<std::string, const char*> unknown[] = {
      {binary, "/l/song.m3u"},              // a binary file whatever its name
      {lateNul, "/l/x.m3u8"},               // a NUL in the first 64 KiB
      {"a.mp3\nb.mp3\n", "/l/list.txt"},    // no header and not named as a list
      {"#EXTM3U8\na.mp3\n", "/l/x.lst"},    // a wrong header
      {std::string(1 << 20, 'x'), "/l/x"},  // known long before the line ends
  };
  for (const auto& [bytes, name] : unknown) {
    SCOPED_TRACE(name);
    EXPECT_EQ(readAs(bytes, name).outcome, TReadOutcome::unknownFileType);
  }
}

TEST(ListsFromOtherPrograms, HistoricRulesReadAsBefore) {
  // Three lists the modern rules accept: one with a UTF-8 mark, one in UTF-16 and one without a
  // header.
  const std::pair<std::string, const char*> refused[] = {
      {"\xEF\xBB\xBF#EXTM3U\n/m/a.mp3\n", "/l/x.m3u"},
      {utf16("#EXTM3U\n/m/a.mp3\n", false), "/l/x.m3u"},
      {"a.mp3\n", "/l/x.m3u"},
  };
  for (const auto& [bytes, name] : refused) {
    EXPECT_EQ(readAs(bytes, name, TRulesMode::historic).outcome, TReadOutcome::unknownFileType);
  }
  // Nothing is converted here: the URI keeps its escapes, E9 stays a bare byte and the backslash
  // is part of the name. The list's folder is still put before a relative path.
  const TRead read = readAs("#EXTM3U\n#EXTINF:1,Caf\xE9 - x\nfile:///m/a%20b.mp3\nsub\\a.mp3\n",
                            "/l/x.m3u", TRulesMode::historic);
  ASSERT_EQ(read.rows.size(), 2u);
  EXPECT_EQ(read.rows[0].location(), "file:///m/a%20b.mp3");
  EXPECT_EQ(read.rows[0].field(TField::artist), "Caf\xE9");
  EXPECT_FALSE(read.rows[0].eightBitInfo());
  EXPECT_EQ(read.rows[1].location(), "/l/sub\\a.mp3");
}

TEST(ListsFromOtherPrograms, ThePathFormReadIsCounted) {
  const TRead relative = readAs("#EXTM3U\na.mp3\nb/c.mp3\n/m/d.mp3\nhttp://h/s\n", "/l/x.m3u");
  // "a.mp3" and "b/c.mp3" are the two relative paths and "/m/d.mp3" the absolute one; the http
  // address counts as neither.
  EXPECT_EQ(relative.facts.relativePaths, 2u);
  EXPECT_EQ(relative.facts.absolutePaths, 1u);
  EXPECT_EQ(locationFormOf(relative.facts), TLocationForm::relativeToList);
  const TRead absolute = readAs("#EXTM3U\n/m/a.mp3\nfile:///m/b.mp3\nc.mp3\n", "/l/x.m3u");
  EXPECT_EQ(locationFormOf(absolute.facts), TLocationForm::absolute);
}

TEST(TextEncoding, EveryByteComesBackInEveryEncoding) {
  std::string all;
  // Starts at 1, so the NUL byte is left out of the round trip.
  for (int b = 1; b < 256; ++b) all += static_cast<char>(b);
  for (const TTextEncoding encoding : textEncodings()) {
    if (encoding == TTextEncoding::utf8) continue;
    SCOPED_TRACE(std::string(encodingCaption(encoding)));
    // For the way back to match, even bytes the encoding leaves undefined need a character of
    // their own.
    const std::string text = fromEightBit(all, encoding);
    EXPECT_TRUE(isValidUtf8(text));
    EXPECT_EQ(toEightBit(text, encoding), all);
    EXPECT_EQ(encodingOfName(encodingCaption(encoding)), encoding);
  }
  EXPECT_EQ(fromEightBit("\x80\xE9", TTextEncoding::windows1252), "\xE2\x82\xAC\xC3\xA9");
  EXPECT_EQ(fromEightBit("\xC1", TTextEncoding::koi8r), "\xD0\xB0");
  // One character that does not fit gives no result at all, not a replacement character.
  EXPECT_EQ(toEightBit("\xE2\x98\x83", TTextEncoding::windows1252), std::nullopt);
  // ED A0 80 would be the surrogate U+D800, C0 AF an overlong "/", and F4 90 80 80 is U+110000,
  // one past the last code point.
  const std::pair<const char*, bool> utf8[] = {
      {"caf\xC3\xA9", true}, {"caf\xE9", false},         {"\xED\xA0\x80", false},
      {"\xC0\xAF", false},   {"\xF0\x9F\x8E\xB5", true}, {"\xF4\x90\x80\x80", false}};
  for (const auto& [text, valid] : utf8) EXPECT_EQ(isValidUtf8(text), valid) << text;
}

// The pair D83C DFB5 joins as 0x10000 + (0x3C << 10) + 0x3B5 = 0x1F3B5. DC00 has no high half
// before it and must become U+FFFD.
TEST(TextEncoding, Utf16SurrogatesAndChunks) {
  // "a", U+1F3B5 as a pair, a lone low surrogate, "b": fed a byte at a time.
  const std::string bytes(
      "a\0\x3C\xD8\xB5\xDF\x00\xDC"
      "b\0",
      10);
  class TByteAtATime : public IByteSource {
   public:
    explicit TByteAtATime(std::string_view bytes) : bytes_(bytes) {}
    // Ignores the size asked for, so the buffer needs room for one byte; 0 marks the end.
    std::ptrdiff_t read(char* buffer, std::size_t) override {
      if (bytes_.empty()) return 0;
      *buffer = bytes_.front();
      bytes_.remove_prefix(1);
      return 1;
    }
    std::string_view bytes_;
  } source(bytes);
  TUtf16Source utf8(source, false);
  std::string out;
  // Smaller than the four UTF-8 bytes of U+1F3B5, so the source has to carry the rest of a
  // character over to the next read.
  char buffer[3];
  for (std::ptrdiff_t got; (got = utf8.read(buffer, sizeof buffer)) > 0;) out.append(buffer, got);
  EXPECT_EQ(out,
            "a\xF0\x9F\x8E\xB5\xEF\xBF\xBD"
            "b");
}

}  // namespace
}  // namespace tunevine
