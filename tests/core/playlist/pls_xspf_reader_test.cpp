/*
 * Feeds PLS and XSPF lists held in memory to the reader's common entry point and compares the rows
 * as plain strings. Tables of cases go through parse and fieldsOf, and expectCases repeats each
 * with a source that gives one byte per read, so the rows cannot depend on how the input is cut.
 * Further tests cover the repair step for badly escaped XML by itself, limits on entity expansion,
 * and how name and content together settle the format. The last one loads real files from a
 * temporary folder, as row status depends on the disk.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "core/playlist/list_format.h"
#include "core/playlist/list_reader.h"
#include "core/playlist/pls_format.h"
#include "core/playlist/xml_repair.h"
#include "core/playlist/xspf_reader.h"
#include "support/temp_dir.h"

namespace tunevine {
namespace {

using testing::TTempDir;
using namespace std::string_literals;
using TFields = std::vector<std::vector<std::string>>;

// Hands out one byte per read, so every token straddles a chunk boundary.
class TByteAtATimeSource : public IByteSource {
 public:
  // Keeps a view, not a copy, so the bytes have to outlive the source.
  explicit TByteAtATimeSource(std::string_view bytes) : bytes_(bytes) {}
  // The size asked for is ignored, so the buffer must hold at least one byte. The view shrinks
  // from the front until it is empty, and from then on 0 reports the end.
  std::ptrdiff_t read(char* buffer, std::size_t) override {
    if (bytes_.empty()) return 0;
    buffer[0] = bytes_[0];
    bytes_.remove_prefix(1);
    return 1;
  }

 private:
  std::string_view bytes_;
};

struct Parsed {
  TReadOutcome outcome;
  TFields rows;  // length, artist, title, album, location, caption of each row
};

// Copies each field into a string of its own, in the order the expected tables use. The result can
// then be compared as a whole and stays valid after the tracks are gone.
Parsed fieldsOf(TReadOutcome outcome, const std::vector<TTrack>& rows) {
  Parsed parsed{outcome, {}};
  for (const TTrack& row : rows) {
    parsed.rows.push_back(
        {std::string(row.field(TField::length)), std::string(row.field(TField::artist)),
         std::string(row.field(TField::title)), std::string(row.field(TField::album)),
         std::string(row.location()), std::string(row.fileName())});
  }
  return parsed;
}

// Through the entry point every caller uses, so the choice of reader is tested too.
Parsed parse(std::string_view bytes, std::string_view listFile,
             PathStyle style = PathStyle::posix) {
  std::vector<TTrack> rows;
  TMemorySource source(bytes);
  const TReadOutcome outcome = parseAnyListBody(source, listFile, style, rows);
  return fieldsOf(outcome, rows);
}

struct Case {
  const char* name;
  std::string bytes;
  TReadOutcome outcome;
  TFields rows;
};

// Reads each case twice, from memory in one piece and then byte by byte. The checks do not stop
// the test, so one failing case leaves the others to run, and the trace names the case.
void expectCases(const std::vector<Case>& cases, std::string_view listFile) {
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Parsed parsed = parse(c.bytes, listFile);
    EXPECT_EQ(parsed.outcome, c.outcome);
    EXPECT_EQ(parsed.rows, c.rows);
    // Chunk boundaries anywhere give the same rows.
    std::vector<TTrack> rows;
    TByteAtATimeSource slow(c.bytes);
    // rows is passed by reference and read inside fieldsOf, after the parse has filled it,
    // whatever the order in which the arguments are evaluated.
    const Parsed slowly = fieldsOf(parseAnyListBody(slow, listFile, PathStyle::posix, rows), rows);
    EXPECT_EQ(slowly.rows, c.rows);
  }
}

TEST(PlsReader, Cases) {
  // Entries are sorted by number, not as text, so File2 comes before File10. A title is split at
  // its first " - ": "A - B - C" gives artist "A" and title "B - C", and " - Song" gives an empty
  // artist. The 20-digit entry number does not fit in 64 bits; that entry is dropped while File1
  // is kept.
  const std::vector<Case> cases = {
      {"kid3's form, relative names",
       "[playlist]\nNumberOfEntries=2\nFile1=01 tone.mp3\nTitle1=Some Band - Some Song\n"
       "Length1=215\nFile2=sub/02.mp3\nTitle2=Plain\nLength2=-1\nVersion=2\n",
       TReadOutcome::ok,
       {{"215", "Some Band", "Some Song", "", "/lists/01 tone.mp3", "01 tone.mp3"},
        {"-1", "", "Plain", "", "/lists/sub/02.mp3", "02.mp3"}}},
      {"entries in number order, keys in any case, CR LF",
       "\r\n[PlayList]\r\nfile10=/m/ten.mp3\r\nFILE2=/m/two.mp3\r\ntitle2=A - B - C\r\n"
       "LENGTH10=10\r\n",
       TReadOutcome::ok,
       {{"", "A", "B - C", "", "/m/two.mp3", "two.mp3"},
        {"10", "", "", "", "/m/ten.mp3", "ten.mp3"}}},
      {"an entry without a file is left out, foreign keys passed over",
       "[playlist]\nTitle1=No file\nLength1=3\nFile2=/m/b.mp3\nFileX=/m/x.mp3\njunk\n"
       "File=/m/y.mp3\nFile3 =/m/c.mp3\n",
       TReadOutcome::ok,
       {{"", "", "", "", "/m/b.mp3", "b.mp3"}, {"", "", "", "", "/m/c.mp3", "c.mp3"}}},
      {"a file URI is the path it names, a stream stays as it is",
       "[playlist]\nFile1=file:///m/caf%C3%A9%20x.mp3\nFile2=http://host/s.mp3\n",
       TReadOutcome::ok,
       {{"", "", "", "", "/m/caf\xC3\xA9 x.mp3", "caf\xC3\xA9 x.mp3"},
        {"", "", "", "", "http://host/s.mp3", "s.mp3"}}},
      {"the later of two equal keys counts; blanks in a value are kept",
       "[playlist]\nFile1=/m/old.mp3\nFile1=/m/new .mp3\nTitle1= - Song\n",
       TReadOutcome::ok,
       {{"", "", "Song", "", "/m/new .mp3", "new .mp3"}}},
      {"a byte-order mark before the section",
       "\xEF\xBB\xBF[playlist]\nFile1=/m/a.mp3\n",
       TReadOutcome::ok,
       {{"", "", "", "", "/m/a.mp3", "a.mp3"}}},
      {"no section first", "File1=/m/a.mp3\n[playlist]\n", TReadOutcome::unknownFileType, {}},
      {"empty", "", TReadOutcome::unknownFileType, {}},
      {"section alone", "[playlist]\n", TReadOutcome::ok, {}},
      {"a huge entry number",
       "[playlist]\nFile99999999999999999999=/m/a.mp3\nFile1=/m/b.mp3\n",
       TReadOutcome::ok,
       {{"", "", "", "", "/m/b.mp3", "b.mp3"}}},
  };
  expectCases(cases, "/lists/my.pls");
}

TEST(PlsReader, WindowsPathsFollowTheirStyle) {
  // The style is an argument, so Windows paths are tested on any platform. "sub\b.mp3" is joined
  // to the folder of the list, while the path with a drive letter stays as it is.
  const Parsed parsed = parse("[playlist]\nFile1=sub\\b.mp3\nFile2=C:\\m\\a.mp3\n",
                              "D:\\lists\\my.pls", PathStyle::windows);
  const TFields expected = {{"", "", "", "", "D:\\lists\\sub\\b.mp3", "b.mp3"},
                            {"", "", "", "", "C:\\m\\a.mp3", "a.mp3"}};
  EXPECT_EQ(parsed.rows, expected);
}

// Wraps tracks in a complete XSPF document. The attributes are put straight after the closing
// quote of xmlns, so the caller's text has to begin with a blank.
std::string xspf(std::string_view tracks, std::string_view playlistAttributes = {}) {
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<playlist version=\"1\" "
         "xmlns=\"http://xspf.org/ns/0/\""s +
         std::string(playlistAttributes) + ">\n<trackList>\n" + std::string(tracks) +
         "</trackList>\n</playlist>\n";
}

TEST(XspfReader, Cases) {
  const std::vector<Case> cases = {
      {"every field, absolute file URI",
       xspf("<track><location>file:///m/01%20a.mp3</location><creator>Some Band</creator>"
            "<title>Some Song</title><album>Alb</album><trackNum>1</trackNum>"
            "<duration>215000</duration></track>"),
       TReadOutcome::ok,
       {{"215", "Some Band", "Some Song", "Alb", "/m/01 a.mp3", "01 a.mp3"}}},
      {"a title with a dash is not split; milliseconds rounded",
       xspf("<track><location>/m/a.mp3</location><title>A - B</title>"
            "<duration>1499</duration></track><track><location>/m/b.mp3</location>"
            "<duration>1500</duration></track><track><location>/m/c.mp3</location>"
            "<duration>-5</duration></track>"),
       TReadOutcome::ok,
       {{"1", "", "A - B", "", "/m/a.mp3", "a.mp3"},
        {"2", "", "", "", "/m/b.mp3", "b.mp3"},
        {"", "", "", "", "/m/c.mp3", "c.mp3"}}},
      {"relative locations against the list, then against xml:base",
       xspf("<track><location>sub/x%23y.mp3</location></track>"
            "<track xml:base=\"file:///other/\"><location>../b.mp3</location></track>"
            "<track><location xml:base=\"deeper/\">c.mp3</location></track>"),
       TReadOutcome::ok,
       {{"", "", "", "", "/lists/sub/x#y.mp3", "x#y.mp3"},
        {"", "", "", "", "/b.mp3", "b.mp3"},
        {"", "", "", "", "/lists/deeper/c.mp3", "c.mp3"}}},
      {"xml:base of the playlist, as kid3 writes it",
       xspf("<track><location>01%20tone.mp3</location></track>", " xml:base=\"file:///music/\""),
       TReadOutcome::ok,
       {{"", "", "", "", "/music/01 tone.mp3", "01 tone.mp3"}}},
      {"percent escapes give bytes that are not UTF-8",
       xspf("<track><location>file:///m/caf%E9.mp3</location></track>"),
       TReadOutcome::ok,
       {{"", "", "", "", "/m/caf\xE9.mp3", "caf\xE9.mp3"}}},
      {"a stream keeps its URI",
       xspf("<track><location>http://host/s.mp3?x=1</location></track>"),
       TReadOutcome::ok,
       {{"", "", "", "", "http://host/s.mp3?x=1", "s.mp3?x=1"}}},
      {"CDATA, comments, entities, blanks around texts",
       xspf("<!-- a comment --><track>\n <location>\n  <![CDATA[file:///m/R&B.mp3]]>\n"
            " </location><!-- x --><creator>Tom &amp; Jerry</creator>"
            "<title><![CDATA[<b>]]>&#233;</title></track>"),
       TReadOutcome::ok,
       {{"", "Tom & Jerry", "<b>\xC3\xA9", "", "/m/R&B.mp3", "R&B.mp3"}}},
      {"missing locations and unknown elements are passed over",
       xspf("<track><title>No location</title></track>"
            "<track><extension application=\"x\"><location>file:///not/this.mp3</location>"
            "<title>nor this</title></extension><location>/m/first.mp3</location>"
            "<location>/m/second.mp3</location><meta rel=\"x\">m</meta></track>"
            "<foo><track><location>/m/outside.mp3</location></track></foo>"),
       TReadOutcome::ok,
       {{"", "", "", "", "/m/first.mp3", "first.mp3"}}},
      {"no namespace, another encoding",
       "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><playlist><trackList><track>"
       "<location>/m/a.mp3</location><creator>Caf\xE9</creator></track></trackList></playlist>",
       TReadOutcome::ok,
       {{"", "Caf\xC3\xA9", "", "", "/m/a.mp3", "a.mp3"}}},
      {"texts left unescaped by their writer (kid3 does so)",
       xspf("<track><location>02%20caf%C3%A9%20#2.mp3</location><title>a <b> & c</title>"
            "<creator>x&amp;y & z&#233;&</creator><album>R&B <3</album></track>"),
       TReadOutcome::ok,
       {{"", "x&y & z\xC3\xA9&", "a <b> & c", "R&B <3", "/lists/02 caf\xC3\xA9 #2.mp3",
         "02 caf\xC3\xA9 #2.mp3"}}},
      {"an empty track list", xspf(""), TReadOutcome::ok, {}},
      {"cut off in the middle: no rows",
       xspf("<track><location>/m/a.mp3</location></track>").substr(0, 150),
       TReadOutcome::unknownFileType,
       {}},
      {"another root", "<html><body>x</body></html>", TReadOutcome::unknownFileType, {}},
      {"not XML at all, by extension", "#EXTM3U\n/m/a.mp3\n", TReadOutcome::unknownFileType, {}},
      {"an undeclared entity",
       xspf("<track><location>&nope;</location></track>"),
       TReadOutcome::unknownFileType,
       {}},
  };
  expectCases(cases, "/lists/my.xspf");
}

TEST(XmlRepair, PassesWellFormedXmlUnchangedInChunksOfAnySize) {
  // Holds the places where a naive scan goes wrong: ">" inside quoted values, a closing title tag
  // inside CDATA, a bare "<" and "&" in a comment, a prefixed title, and a title inside an
  // extension with a 300-character attribute.
  const std::string wellFormed =
      std::string(
          "<?xml version=\"1.0\"?><!DOCTYPE playlist [<!ENTITY a \"x>y\">]>"
          "<playlist xml:base=\"file:///a%20b/?x=1&amp;y=2\"><title>&lt;&amp;&#233;&#x41;&a;"
          "<![CDATA[ <b> & </title> ]]><!-- < & --></title><trackList><track>"
          "<location>a.mp3</location><extension application=\"u\"><x:title xmlns:x=\"n\">t"
          "</x:title><tag a=\">\"/><title a=\"") +
      std::string(300, 'x') +
      "\" /><creator>c</creator></extension></track></trackList>"
      "</playlist>";
  // Size 1 cuts inside each token, 3 cuts at shifting places, and 1000 is more than the whole
  // text, so it goes in at once.
  for (const std::size_t size : {std::size_t{1}, std::size_t{3}, std::size_t{1000}}) {
    SCOPED_TRACE(size);
    // The repair carries its state from one feed to the next, so each size starts with a fresh
    // one.
    TXmlRepair repair;
    std::string out;
    for (std::size_t at = 0; at < wellFormed.size(); at += size) {
      repair.feed(std::string_view(wellFormed).substr(at, size), out);
    }
    // Releases what is held back while a token is incomplete; a comparison before this call could
    // miss the tail.
    repair.finish(out);
    EXPECT_EQ(out, wellFormed);
  }
  TXmlRepair repair;
  std::string out;
  repair.feed("<r><title>a</b> <c & d &#;</title><titles>&x", out);
  repair.finish(out);
  // Inside the title, any "<" that does not begin its own closing tag is escaped, while ">" is
  // left alone. "&#;" has no digits, so its ampersand is escaped too, as is the one in "&x", which
  // the end of input cuts short.
  EXPECT_EQ(out, "<r><title>a&lt;/b> &lt;c &amp; d &amp;#;</title><titles>&amp;x");
}

TEST(XspfReader, EntitiesNeverExpandFarBeyondTheFile) {
  // The "billion laughs": ten levels of ten, a few hundred bytes naming 10^9 "lol"s.
  std::string dtd = "<!DOCTYPE playlist [<!ENTITY l0 \"lol\">";
  // Each level names the one below ten times: l1 stands for 10 copies of l0 and l9 for 10^9, about
  // 3 GB of text.
  for (int level = 1; level <= 9; ++level) {
    dtd += "<!ENTITY l" + std::to_string(level) + " \"";
    for (int i = 0; i < 10; ++i) dtd += "&l" + std::to_string(level - 1) + ";";
    dtd += "\">";
  }
  dtd += "]>";
  const std::string bomb = "<?xml version=\"1.0\"?>" + dtd +
                           "<playlist><trackList><track><location>/m/a.mp3</location>"
                           "<title>&l9;</title></track></trackList></playlist>";
  // One large entity named many times (no nesting) grows the text quadratically instead.
  std::string quadratic = "<?xml version=\"1.0\"?><!DOCTYPE playlist [<!ENTITY big \"" +
                          std::string(20000, 'x') +
                          "\">]><playlist><trackList><track>"
                          "<location>/m/a.mp3</location><title>";
  // 20000 references to 20000 characters would make 400 million, from a document of about 120 KB.
  for (int i = 0; i < 20000; ++i) quadratic += "&big;";
  quadratic += "</title></track></trackList></playlist>";
  // A small entity used once is fine.
  const std::string small =
      "<?xml version=\"1.0\"?><!DOCTYPE playlist [<!ENTITY band "
      "\"Some Band\">]><playlist><trackList><track>"
      "<location>/m/a.mp3</location><creator>&band;</creator>"
      "</track></trackList></playlist>";
  // Taken from the steady clock, which changes to the system time do not move.
  const auto started = std::chrono::steady_clock::now();
  EXPECT_EQ(parse(bomb, "/lists/my.xspf").outcome, TReadOutcome::unknownFileType);
  EXPECT_EQ(parse(quadratic, "/lists/my.xspf").outcome, TReadOutcome::unknownFileType);
  // Shows that the limit is aimed at the growth, not at entities as such: this document also
  // declares its own and must still be read.
  const Parsed fine = parse(small, "/lists/my.xspf");
  EXPECT_EQ(fine.outcome, TReadOutcome::ok);
  // The extra parentheses keep the macro from taking the commas inside the braces as separators
  // between its arguments.
  EXPECT_EQ(fine.rows, (TFields{{"", "Some Band", "", "", "/m/a.mp3", "a.mp3"}}));
  // Not a speed goal: a bound that an expansion of the whole would break by far.
  EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(20));
}

TEST(ListFormat, ContentDecidesUnlessTheNameSaysPlsOrXspf) {
  // Blank lines and spaces before the section must not hide the format; the XML below begins with
  // a byte-order mark for the same reason.
  const std::string pls = "\n  [playlist]\nFile1=/m/a.mp3\n";
  const std::string xml = "\xEF\xBB\xBF" + xspf("<track><location>/m/a.mp3</location></track>");
  const std::string m3u = "#EXTM3U\n/m/a.mp3\n";
  const TFields one = {{"", "", "", "", "/m/a.mp3", "a.mp3"}};
  struct NameCase {
    std::string bytes;
    const char* listFile;
    TReadOutcome outcome;
  };
  // The name "-" has no extension, so the content alone decides. A .m3u name gives way to PLS
  // content, but a .pls or .xspf name in any letter case is binding, and content of another kind
  // is then refused.
  const NameCase cases[] = {
      {pls, "/l/-", TReadOutcome::ok},
      {xml, "/l/-", TReadOutcome::ok},
      {m3u, "/l/-", TReadOutcome::ok},
      {pls, "/l/wrong.m3u", TReadOutcome::ok},
      {xml, "/l/x.XSPF", TReadOutcome::ok},
      {pls, "/l/x.PLS", TReadOutcome::ok},
      {m3u, "/l/x.pls", TReadOutcome::unknownFileType},
      {xml, "/l/x.pls", TReadOutcome::unknownFileType},
      {pls, "/l/x.xspf", TReadOutcome::unknownFileType},
      {"", "/l/-", TReadOutcome::unknownFileType},
  };
  for (const NameCase& c : cases) {
    // The inner parentheses build a string first; without them the expression would try to add two
    // character pointers.
    SCOPED_TRACE(c.listFile + (": " + c.bytes.substr(0, 12)));
    const Parsed parsed = parse(c.bytes, c.listFile);
    EXPECT_EQ(parsed.outcome, c.outcome);
    if (c.outcome == TReadOutcome::ok) {
      EXPECT_EQ(parsed.rows, one);
    }
  }
  EXPECT_EQ(listFormatOfName("a.Pls"), TListFormat::pls);
  EXPECT_EQ(listFormatOfName("a.xspf"), TListFormat::xspf);
  // The last extension counts, and a name without a dot, such as "pls" below, has none and falls
  // back to m3u.
  EXPECT_EQ(listFormatOfName("a.xspf.m3u"), TListFormat::m3u);
  EXPECT_EQ(listFormatOfName("pls"), TListFormat::m3u);
}

TEST(ListFormat, LoadingAFileTestsTheRowsOnDisk) {
  TTempDir dir;
  // Of the two tracks the lists name, this is the one that exists; gone.mp3 is never created.
  testing::writeFile(dir.file("a.mp3"), "x");
  testing::writeFile(dir.file("l.xspf"), xspf("<track><location>a.mp3</location></track>"
                                              "<track><location>gone.mp3</location></track>"));
  testing::writeFile(dir.file("l.pls"), "[playlist]\nFile1=a.mp3\nFile2=gone.mp3\n");
  for (const char* name : {"l.xspf", "l.pls"}) {
    SCOPED_TRACE(name);
    TDocument rows;
    EXPECT_EQ(loadListFile(dir.file(name), rows).outcome, TReadOutcome::ok);
    ASSERT_EQ(rows.count(), 2u);
    // The relative name was resolved against the folder of the list file, not the current
    // directory.
    EXPECT_EQ(rows.track(0).location(), dir.file("a.mp3"));
    EXPECT_EQ(rows.track(0).status(), rsUntouched);
    // A missing file does not fail the load or remove the row: the row stays in its place and is
    // marked.
    EXPECT_EQ(rows.track(1).status(), rsDeleted);
  }
}

}  // namespace
}  // namespace tunevine
