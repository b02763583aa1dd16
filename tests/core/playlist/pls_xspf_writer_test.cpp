/*
 * Checks how playlist rows become .pls and .xspf text, and how saving that text treats the file on
 * disk. Rows from makeRow go into a TDocument; the text tests turn it into a string through
 * textOf, while the file tests call writeListFile or saveas in a temporary folder of their own and
 * read the result. The last test chains three saves and loads, each load feeding the next save,
 * and compares the fields that heldFields picks. The tests share no state, so their order does not
 * matter.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>
#include <vector>

#include "core/app/system_error.h"
#include "core/playlist/list_format.h"
#include "core/playlist/list_reader.h"
#include "core/playlist/list_writer.h"
#include "core/playlist/xspf_writer.h"
#include "support/temp_dir.h"
#include "support/track_edits.h"

namespace tunevine {
namespace {

using testing::readFile;
using testing::TTempDir;
using testing::writeFile;

// The texts are placed by position, so this list must keep the order of the fields in TFieldTexts.
// "TAG", "1999", "Note" and "Rock" are the same in each row and occur in no expected output, which
// shows that the writers leave those fields out.
TTrack makeRow(std::string_view length, std::string_view artist, std::string_view title,
               std::string_view location, std::string_view album = {}) {
  TFieldTexts items{{"", length, artist, title, "TAG", album, "1999", "Note", "Rock", location}};
  return TTrack(testing::named("caption", items), rsMoved);
}

// A removed row among rows of every kind the writers treat apart.
TDocument fixtureRows() {
  TDocument rows;
  rows.append(makeRow("215", "Some Band", "Some Song", "/music/01 a.mp3", "Alb"));
  // The removed row sits second, not last, so a writer that skipped it but still counted it would
  // number the next entry 3 instead of 2.
  TTrack removed = makeRow("1", "Gone", "Row", "/music/removed.mp3");
  removed.setRemoved(true);
  rows.append(removed);
  // Empty length and artist must produce no length or creator at all. The title holds " - "
  // itself, and the path has a space, a '#' and a byte that is not valid UTF-8.
  rows.append(makeRow("", "", "A - B", "/lists/sub/caf\xE9 #1.mp3"));
  // Length -1 is written to .pls as it stands but gives no duration in .xspf. The '&' and '<' need
  // escaping in XML only.
  rows.append(makeRow("-1", "Tom & Jerry", "<Live>", "http://host/s.mp3"));
  return rows;
}

// The list path serves to give the relative form its folder: with "/lists/my.list",
// "/lists/sub/x.mp3" becomes "sub/x.mp3". The sink is flushed before the return, so the text is
// complete even if the sink still held bytes.
std::string textOf(TListFormat format, const TDocument& rows,
                   TLocationForm form = TLocationForm::absolute) {
  std::string text;
  TTextSink sink([&text](std::string_view bytes) { text.append(bytes); });
  writeListTextAs(format, "/lists/my.list", rows, sink, form);
  sink.flush();
  return text;
}

// The second entry has no artist, and its title line starts with "- ": without that mark "A - B"
// would read back as artist "A" and title "B". Its empty length gives no Length2 line.
// NumberOfEntries counts the three rows written, not the four in the document.
TEST(PlsWriter, WritesEntriesInNumberOrderLeavingRemovedRowsOut) {
  EXPECT_EQ(textOf(TListFormat::pls, fixtureRows()),
            "[playlist]\n"
            "File1=/music/01 a.mp3\nTitle1=Some Band - Some Song\nLength1=215\n"
            "File2=/lists/sub/caf\xE9 #1.mp3\nTitle2=- A - B\n"
            "File3=http://host/s.mp3\nTitle3=Tom & Jerry - <Live>\nLength3=-1\n"
            "NumberOfEntries=3\nVersion=2\n");
  const std::string relative =
      textOf(TListFormat::pls, fixtureRows(), TLocationForm::relativeToList);
  // "/music" and "/lists" share only the root, so this path stays absolute even when relative
  // paths are asked for.
  EXPECT_NE(relative.find("\nFile1=/music/01 a.mp3\n"), std::string::npos);
  EXPECT_NE(relative.find("\nFile2=sub/caf\xE9 #1.mp3\n"), std::string::npos);
}

TEST(XspfWriter, WritesPercentEncodedUrisAndEscapedTexts) {
  EXPECT_EQ(textOf(TListFormat::xspf, fixtureRows()),
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
            "<playlist version=\"1\" xmlns=\"http://xspf.org/ns/0/\">\n"
            "  <trackList>\n"
            "    <track>\n"
            "      <location>file:///music/01%20a.mp3</location>\n"
            "      <creator>Some Band</creator>\n"
            "      <title>Some Song</title>\n"
            "      <album>Alb</album>\n"
            "      <duration>215000</duration>\n"
            "    </track>\n"
            "    <track>\n"
            "      <location>file:///lists/sub/caf%E9%20%231.mp3</location>\n"
            "      <title>A - B</title>\n"
            "    </track>\n"
            "    <track>\n"
            "      <location>http://host/s.mp3</location>\n"
            "      <creator>Tom &amp; Jerry</creator>\n"
            "      <title>&lt;Live&gt;</title>\n"
            "    </track>\n"
            "  </trackList>\n"
            "</playlist>\n");
  const std::string relative =
      textOf(TListFormat::xspf, fixtureRows(), TLocationForm::relativeToList);
  EXPECT_NE(relative.find("<location>sub/caf%E9%20%231.mp3</location>"), std::string::npos);
  EXPECT_NE(relative.find("<location>file:///music/01%20a.mp3</location>"), std::string::npos);
}

TEST(XspfWriter, AnyBytesMakeWellFormedXml) {
  // Each pair is the input and the text expected in the XML. Where bytes are not UTF-8, each is
  // taken as a Latin-1 character: E9 is U+00E9, written C3 A9. Characters that XML 1.0 forbids
  // become one space each, so 01 and 1A give two, and the three bytes of U+FFFF give one. CR is
  // written as a reference because an XML parser turns a bare one into a line feed. The literal is
  // split after \x1A so that the escape does not swallow the 'b'.
  const std::pair<std::string, std::string> cases[] = {
      {"caf\xE9", "caf\xC3\xA9"},                    // Latin-1, not UTF-8
      {"caf\xC3\xA9", "caf\xC3\xA9"},                // UTF-8 stays
      {"\xED\xA0\x80", "\xC3\xAD\xC2\xA0\xC2\x80"},  // a surrogate is no UTF-8
      {"\xC0\xAF", "\xC3\x80\xC2\xAF"},              // nor an overlong form
      {"a\x01\x1A"
       "b\tc\nd",
       "a  b\tc\nd"},
      {"cr\r", "cr&#13;"},
      {"\xEF\xBF\xBF", " "},  // U+FFFF
  };
  for (const auto& [bytes, text] : cases) {
    SCOPED_TRACE(bytes);
    EXPECT_EQ(xmlText(bytes), text);
  }
  // And they read back: every byte of a title as one row, whatever it became.
  std::string all;
  // NUL is left out. The counter is an int because a signed char could not reach 255.
  for (int c = 1; c < 256; ++c) all += static_cast<char>(c);
  TDocument rows;
  rows.append(makeRow("1", all, all, "/m/" + all));
  const std::string text = textOf(TListFormat::xspf, rows);
  TMemorySource source(text);
  std::vector<TTrack> read;
  ASSERT_EQ(parseAnyListBody(source, "/l/x.xspf", PathStyle::posix, read), TReadOutcome::ok);
  ASSERT_EQ(read.size(), 1u);
  // The location goes through percent-encoding, which can be undone byte for byte. The title and
  // artist are not compared, since xmlText replaces some of their characters for good.
  EXPECT_EQ(read[0].location(), "/m/" + all);  // paths are bytes, kept exactly
}

TEST(PlsWriter, ALocationThatNoLineCanHoldStopsTheSaveWithNothingWritten) {
  TTempDir dir;
  writeFile(dir.file("l.pls"), "old");
  TDocument rows;
  rows.append(makeRow("1", "A", "T", "/m/a.mp3"));
  rows.append(makeRow("1", "A", "T\nwith a break", "/m/b.mp3"));
  // The bad row comes last: a writer that sent rows to the file as it went would already have
  // replaced "old" with the first two entries.
  rows.append(makeRow("1", "A", "T", "/m/bad\n.mp3"));
  EXPECT_THROW(writeListFile(dir.file("l.pls"), rows), TSystemError);
  EXPECT_EQ(readFile(dir.file("l.pls")), "old");
  TDocument fine;
  // The second row on its own can be saved: a line break in a title becomes a space, while one in
  // a location cannot be changed without naming another file.
  fine.append(rows.track(1));
  writeListFile(dir.file("l.pls"), fine);
  EXPECT_EQ(readFile(dir.file("l.pls")),
            "[playlist]\nFile1=/m/b.mp3\nTitle1=A - T with a break\nLength1=1\n"
            "NumberOfEntries=1\nVersion=2\n");
}

TEST(ListFormat, SavePicksTheFormByExtensionAndKeepsTheFileMode) {
  TTempDir dir;
  TDocument rows;
  rows.append(makeRow("3", "A", "T", "/m/a.mp3"));
  writeFile(dir.file("old.XSPF"), "old text");
  ::chmod(dir.file("old.XSPF").c_str(), 0640);
  TRunState state;
  // The extension is matched whatever its case, so ".XSPF" gives XML. The mode was set to 0640
  // beforehand by chmod, independent of the umask, so finding it afterwards shows that the save
  // carried it over. saveas also records the new name in the run state.
  saveas(dir.file("old.XSPF"), rows, state);
  EXPECT_TRUE(readFile(dir.file("old.XSPF")).starts_with("<?xml"));
  struct stat info;
  ASSERT_EQ(::stat(dir.file("old.XSPF").c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0640u);
  EXPECT_EQ(state.ListFileName, dir.file("old.XSPF"));
  writeListFile(dir.file("new.pls"), rows);
  EXPECT_TRUE(readFile(dir.file("new.pls")).starts_with("[playlist]\n"));
  // A name with no extension falls back to the extended M3U form, whose lines end in CRLF where
  // the .pls form uses a plain line feed.
  writeListFile(dir.file("plain"), rows);
  EXPECT_TRUE(readFile(dir.file("plain")).starts_with("#EXTM3U\r\n"));
}

// Each row as the fields every form holds: Location, Length, Artist, Title.
std::vector<std::vector<std::string>> heldFields(const TDocument& rows) {
  std::vector<std::vector<std::string>> all;
  for (const TTrack& row : rows.tracks()) {
    all.push_back({std::string(row.location()), std::string(row.field(TField::length)),
                   std::string(row.field(TField::artist)), std::string(row.field(TField::title))});
  }
  return all;
}

TEST(ListFormat, RoundTripsThroughTheThreeFormsKeepWhatEachHolds) {
  TTempDir dir;
  testing::makeFolder(dir.file("sub"));
  const std::string m3u = dir.file("a.m3u");
  // The entries cover a zero, an empty and a large length, a missing artist, a missing title, both
  // missing, and paths with '#', '%' and a byte that is not UTF-8. One path is relative to the
  // list's folder.
  writeFile(m3u,
            "#EXTM3U\r\n"
            "#EXTINF:215,Some Band - Some Song\r\n/music/01 a.mp3\r\n"
            "#EXTINF:0,Tom & Jerry - <Live> & \"more\"\r\nsub/caf\xC3\xA9 #1 100%.mp3\r\n"
            "#EXTINF:, - Title only\r\n/music/x\xFFy.mp3\r\n"
            "#EXTINF:7,Artist only - \r\n/music/z.mp3\r\n"
            "#EXTINF:3600, - \r\nhttp://host/stream.mp3\r\n");
  // rows[0] is what the first list held. rows[i] is saved in form i and read into rows[i + 1], so
  // a.m3u goes to .pls, then .xspf, then .m3u again. Each stage is compared with rows[0], so the
  // first form that loses something is the one named by the trace.
  TDocument rows[4];
  ASSERT_EQ(loadListFile(m3u, rows[0]).outcome, TReadOutcome::ok);
  ASSERT_EQ(rows[0].count(), 5u);
  const char* names[] = {"b.pls", "sub/c.xspf", "d.m3u"};
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(names[i]);
    writeListFile(dir.file(names[i]), rows[i]);
    ASSERT_EQ(loadListFile(dir.file(names[i]), rows[i + 1]).outcome, TReadOutcome::ok);
    EXPECT_EQ(heldFields(rows[i + 1]), heldFields(rows[0]));
  }
}

}  // namespace
}  // namespace tunevine
