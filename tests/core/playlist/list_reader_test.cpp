/*
 * Checks how M3U lists are read, on two levels. parseListBody gets bytes from sources held in
 * memory, with the list's name and path style as plain arguments, and its outcome and rows are
 * compared with tables of expected values. loadListFile runs on real files, a folder, FIFOs and a
 * device, where row statuses, failure reasons and the pipe mode come into play as well. Two small
 * sources supply awkward input: reads of a single byte, and an error once the good bytes are used
 * up.
 */
#include "core/playlist/list_reader.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "support/temp_dir.h"

namespace tunevine {
namespace {

using testing::TTempDir;
using namespace std::string_literals;

// Hands out one byte per read, so every line straddles a chunk boundary.
class TByteAtATimeSource : public IByteSource {
 public:
  explicit TByteAtATimeSource(std::string_view bytes) : bytes_(bytes) {}
  // The size is ignored, so the caller must offer room for at least one byte. A return of 0 means
  // the end of the input, as for the other sources.
  std::ptrdiff_t read(char* buffer, std::size_t) override {
    if (bytes_.empty()) return 0;
    buffer[0] = bytes_[0];
    bytes_.remove_prefix(1);
    return 1;
  }

 private:
  // A view, not a copy: the bytes handed to the constructor must outlive the source.
  std::string_view bytes_;
};

// Fails after handing out the given bytes.
class TFailingSource : public IByteSource {
 public:
  explicit TFailingSource(std::string_view bytes) : inner_(bytes) {}
  // The inner source's end (0) becomes an error (-1), so the reader gets all the good bytes first
  // and then a failure, never a normal end.
  std::ptrdiff_t read(char* buffer, std::size_t size) override {
    const std::ptrdiff_t got = inner_.read(buffer, size);
    return got > 0 ? got : -1;
  }

 private:
  TMemorySource inner_;
};

// Outcome and rows are kept side by side because a failed read can still leave rows behind.
struct Parsed {
  TReadOutcome outcome;
  std::vector<TTrack> rows;
};

// The list's name gives the folder for relative paths, and the style is an argument, so Windows
// paths can be tested on any host. With the defaults, "x.mp3" becomes "/lists/x.mp3".
Parsed parse(std::string_view bytes, std::string_view listFile = "/lists/my.m3u",
             PathStyle style = PathStyle::posix) {
  Parsed parsed;
  TMemorySource source(bytes);
  parsed.outcome = parseListBody(source, listFile, style, parsed.rows);
  return parsed;
}

// Length, artist, title, location and caption of each row.
std::vector<std::vector<std::string>> fieldsOf(const std::vector<TTrack>& rows) {
  std::vector<std::vector<std::string>> all;
  for (const TTrack& row : rows) {
    // Copies into std::string keep their length, so names that hold NUL bytes compare whole.
    all.push_back({std::string(row.field(TField::length)), std::string(row.field(TField::artist)),
                   std::string(row.field(TField::title)), std::string(row.location()),
                   std::string(row.fileName())});
  }
  return all;
}

TEST(ListReader, SplitsInfoLines) {
  struct Case {
    const char* infoLine;
    const char* length;
    const char* artist;
    const char* title;
  };
  // The length runs to the first comma, and the rest splits at the first " - ". So "1,2,3" gives
  // length 1 and title "2,3", and "A - B - C" gives artist A and title "B - C". The hyphen in
  // "AC-DC" has no blanks around it and does not split. Text without a separator is all title,
  // while a leading "- " means an empty artist.
  const Case cases[] = {
      {"#EXTINF:215,Some Band - Some Song", "215", "Some Band", "Some Song"},
      {"#EXTINF:-1,Some Band - Some Song", "-1", "Some Band", "Some Song"},
      {"#EXTINF:,Some Band - Some Song", "", "Some Band", "Some Song"},
      {"#EXTINF:5,Hello", "5", "", "Hello"},
      {"#EXTINF:123", "123", "", ""},
      {"#EXTINF:100,AC-DC - Song", "100", "AC-DC", "Song"},
      {"#EXTINF:5,- Song", "5", "", "Song"},
      {"#EXTINF:, - ", "", "", ""},  // what an empty row is written as
      {"#EXTINF:, - Title", "", "", "Title"},
      {"#EXTINF:7,A - B - C", "7", "A", "B - C"},
      {"#EXTINF:7,Artist - ", "7", "Artist", ""},
      {"#EXTINF:1,2,3", "1", "", "2,3"},
      {"#EXTINF:", "", "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.infoLine);
    const Parsed parsed =
        parse(std::string("#EXTM3U\r\n") + c.infoLine + "\r\nC:\\music\\a.mp3\r\n",
              "D:\\lists\\my.m3u", PathStyle::windows);
    ASSERT_EQ(parsed.outcome, TReadOutcome::ok);
    ASSERT_EQ(parsed.rows.size(), 1u);
    const TTrack& row = parsed.rows[0];
    EXPECT_EQ(row.field(TField::length), c.length);
    EXPECT_EQ(row.field(TField::artist), c.artist);
    EXPECT_EQ(row.field(TField::title), c.title);
    EXPECT_EQ(row.fileName(), "a.mp3");
    EXPECT_EQ(row.location(), "C:\\music\\a.mp3");
    // An info line has no place for these fields, so they must stay empty rather than pick up
    // stray text.
    for (TField f : {TField::id, TField::album, TField::year, TField::comment, TField::genre}) {
      EXPECT_EQ(row.field(f), "");
    }
  }
}

TEST(ListReader, CompletesRelativePathsWithTheListFolder) {
  struct Case {
    PathStyle style;
    const char* listFile;
    const char* pathLine;
    const char* location;
    const char* caption;
  };
  // A relative line is appended unchanged to the list's folder, separator included: "D:\lists\"
  // and "\root.mp3" give two backslashes in a row, and "../up.mp3" keeps its dots. In Windows
  // style a leading backslash does not make a path absolute; a drive letter does. The caption is
  // what follows the last separator, except that a separator at the very end is not counted, hence
  // "dir\".
  const Case cases[] = {
      {PathStyle::windows, "D:\\lists\\my.m3u", "sub\\b.mp3", "D:\\lists\\sub\\b.mp3", "b.mp3"},
      {PathStyle::windows, "D:\\lists\\my.m3u", "C:\\music\\a.mp3", "C:\\music\\a.mp3", "a.mp3"},
      {PathStyle::windows, "D:\\lists\\my.m3u", "\\\\srv\\x.mp3", "D:\\lists\\\\\\srv\\x.mp3",
       "x.mp3"},
      {PathStyle::windows, "D:\\lists\\my.m3u", "\\root.mp3", "D:\\lists\\\\root.mp3", "root.mp3"},
      {PathStyle::windows, "D:\\lists\\my.m3u", "C:\\music\\dir\\", "C:\\music\\dir\\", "dir\\"},
      {PathStyle::posix, "/home/u/lists/my.m3u", "sub/b.mp3", "/home/u/lists/sub/b.mp3", "b.mp3"},
      {PathStyle::posix, "/home/u/lists/my.m3u", "/music/a.mp3", "/music/a.mp3", "a.mp3"},
      {PathStyle::posix, "/home/u/lists/my.m3u", "../up.mp3", "/home/u/lists/../up.mp3", "up.mp3"},
      {PathStyle::posix, "/my.m3u", "a.mp3", "/a.mp3", "a.mp3"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pathLine);
    const Parsed parsed =
        parse(std::string("#EXTM3U\n#EXTINF:1,A - T\n") + c.pathLine + "\n", c.listFile, c.style);
    ASSERT_EQ(parsed.rows.size(), 1u);
    EXPECT_EQ(parsed.rows[0].location(), c.location);
    EXPECT_EQ(parsed.rows[0].fileName(), c.caption);
  }
}

TEST(ListReader, PairsInfoWithTheNextPathLine) {
  const std::string body =
      "#EXTM3U\r\n"
      "/m/plain1.mp3\r\n"  // no info: empty length, artist, title
      "\r\n"               // blank lines are skipped
      " \t \r\n"
      "# a comment\r\n"  // other "#" lines are skipped
      "#EXTINF:1,First - One\r\n"
      "#EXTINF:2,Second - Two\r\n"  // a second info replaces the first
      "# between\r\n"
      "/m/paired.mp3\r\n"
      "/m/plain2.mp3\r\n"               // the info was used up by the row before
      "#EXTINF:9,Dangling - Info\r\n";  // no path after it: no row
  const Parsed parsed = parse(body);
  EXPECT_EQ(parsed.outcome, TReadOutcome::ok);
  // The "# between" line does not clear the waiting info, so paired.mp3 still gets 2, Second and
  // Two.
  const std::vector<std::vector<std::string>> expected = {
      {"", "", "", "/m/plain1.mp3", "plain1.mp3"},
      {"2", "Second", "Two", "/m/paired.mp3", "paired.mp3"},
      {"", "", "", "/m/plain2.mp3", "plain2.mp3"},
  };
  EXPECT_EQ(fieldsOf(parsed.rows), expected);
}

TEST(ListReader, LineRules) {
  struct Case {
    const char* name;
    std::string bytes;
    TReadOutcome outcome;
    std::vector<std::vector<std::string>> rows;
  };
  const std::vector<std::string> a = {"1", "A", "T", "/m/a.mp3", "a.mp3"};
  // Only LF ends a line, and CRs are dropped wherever they stand: "#EX\rTM3U" is a good header,
  // but a file with CRs alone becomes one long line that is not. When adding cases, mind that \x
  // takes all hex digits after it, so the text after \x1a must not begin with a digit or a to f.
  // Text holding a NUL needs the s suffix, or it is cut there.
  const Case cases[] = {
      {"LF alone", "#EXTM3U\n#EXTINF:1,A - T\n/m/a.mp3\n", TReadOutcome::ok, {a}},
      {"CR LF", "#EXTM3U\r\n#EXTINF:1,A - T\r\n/m/a.mp3\r\n", TReadOutcome::ok, {a}},
      {"no final line end", "#EXTM3U\n#EXTINF:1,A - T\n/m/a.mp3", TReadOutcome::ok, {a}},
      {"stray CR dropped", "#EX\rTM3U\n#EXTINF:1,A\r - T\n/m/\ra.mp3\r\r\n", TReadOutcome::ok, {a}},
      {"CR alone is one line",
       "#EXTM3U\r#EXTINF:1,A - T\r/m/a.mp3\r",
       TReadOutcome::unknownFileType,
       {}},
      {"Ctrl+Z ends the line's text",
       "#EXTM3U\x1ajunk\n#EXTINF:1,A - T\x1a more\n/m/a.mp3\n",
       TReadOutcome::ok,
       {a}},
      {"Ctrl+Z first in a line ends the file",
       "#EXTM3U\n#EXTINF:1,A - T\n/m/a.mp3\n\x1a/m/b.mp3\n/m/c.mp3\n",
       TReadOutcome::ok,
       {a}},
      {"only the header", "#EXTM3U\r\n", TReadOutcome::ok, {}},
      {"empty file", "", TReadOutcome::unknownFileType, {}},
      {"lower-case header", "#extm3u\n/m/a.mp3\n", TReadOutcome::unknownFileType, {}},
      {"header with a trailing blank", "#EXTM3U \n/m/a.mp3\n", TReadOutcome::unknownFileType, {}},
      {"header after a byte-order mark",
       "\xEF\xBB\xBF#EXTM3U\n/m/a.mp3\n",
       TReadOutcome::unknownFileType,
       {}},
      {"blank line before the header", "\n#EXTM3U\n/m/a.mp3\n", TReadOutcome::unknownFileType, {}},
      {"trailing blank lines", "#EXTM3U\n#EXTINF:1,A - T\n/m/a.mp3\n\n\r\n", TReadOutcome::ok, {a}},
      {"binary bytes",
       "#EXTM3U\n\0\xff\x01.mp3\n"s,
       TReadOutcome::ok,
       {{"", "", "", "/lists/\0\xff\x01.mp3"s, "\0\xff\x01.mp3"s}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Parsed whole = parse(c.bytes);
    EXPECT_EQ(whole.outcome, c.outcome);
    EXPECT_EQ(fieldsOf(whole.rows), c.rows);

    // The same bytes again, one per read: what the reader knows of a half-read line, a header or a
    // Ctrl+Z must carry over from one read to the next.
    std::vector<TTrack> byteWise;
    TByteAtATimeSource source(c.bytes);
    EXPECT_EQ(parseListBody(source, "/lists/my.m3u", PathStyle::posix, byteWise), c.outcome);
    EXPECT_EQ(fieldsOf(byteWise), c.rows);
  }
}

TEST(ListReader, LongLinesAreReadWhole) {
  // Large enough to need many reads, yet far below kMaxListLineLength, so the line limit plays no
  // part.
  const std::string title(3'000'000, 't');  // longer than a read chunk
  const Parsed parsed = parse("#EXTM3U\n#EXTINF:1,A - " + title + "\n/m/a.mp3\n");
  ASSERT_EQ(parsed.rows.size(), 1u);
  EXPECT_EQ(parsed.rows[0].field(TField::title), title);
}

TEST(ListReader, RowsBeforeAReadFailureStay) {
  std::vector<TTrack> rows;
  // The unfinished "/m/par" must not become a row, since the error may have cut it short. At a
  // normal end of input a last line without a line end does count, as LineRules shows.
  TFailingSource source("#EXTM3U\n/m/a.mp3\n/m/b.mp3\n/m/par");
  EXPECT_EQ(parseListBody(source, "/l/x.m3u", PathStyle::posix, rows), TReadOutcome::fileIOError);
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[1].location(), "/m/b.mp3");
}

TEST(ListReader, StatusComesFromTheFileExistsTest) {
  TTempDir dir;
  testing::writeFile(dir.file("here.mp3"), "x");
  // A folder by that name exists, but it is not a file to play, so its row must come out as
  // rsDeleted like the missing one.
  testing::makeFolder(dir.file("folder.mp3"));
  const std::string list = dir.file("my.m3u");
  testing::writeFile(list, "#EXTM3U\r\n#EXTINF:,A - T\r\nhere.mp3\r\n#EXTINF:,A - T\r\n" +
                               dir.file("gone.mp3") + "\r\nfolder.mp3\r\n");
  TDocument rows;
  const TLoadResult result = loadListFile(list, rows);
  EXPECT_EQ(result.outcome, TReadOutcome::ok);
  ASSERT_EQ(rows.count(), 3u);
  EXPECT_EQ(rows.track(0).location(), dir.file("here.mp3"));
  EXPECT_EQ(rows.track(0).status(), rsUntouched);
  EXPECT_EQ(rows.track(1).status(), rsDeleted);
  EXPECT_EQ(rows.track(2).status(), rsDeleted);
  for (const TTrack& row : rows.tracks())
    EXPECT_FALSE(row.checked() || row.selected() || row.removed());
}

TEST(ListReader, ManyRowsGetTheSameStatusesAsOnePassWould) {
  TTempDir dir;
  testing::writeFile(dir.file("even.mp3"), "x");
  std::string body = "#EXTM3U\n";
  const int count = 20'000;  // enough to be tested on several threads
  // Neighbouring rows differ in status, so a result stored one row off shows up at once.
  for (int i = 0; i < count; ++i) body += (i % 2 == 0 ? "even.mp3\n" : "odd.mp3\n");
  testing::writeFile(dir.file("big.m3u"), body);
  TDocument rows;
  ASSERT_EQ(loadListFile(dir.file("big.m3u"), rows).outcome, TReadOutcome::ok);
  ASSERT_EQ(rows.count(), static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i) {
    // ASSERT stops at the first wrong row instead of printing thousands of failures.
    ASSERT_EQ(rows.track(i).status(), i % 2 == 0 ? rsUntouched : rsDeleted) << "row " << i;
  }
}

TEST(ListReader, LoadFailures) {
  TTempDir dir;
  // Shared by the loads below, so that the count of 0 further down shows that none of them left a
  // row.
  TDocument rows;
  TLoadResult missing = loadListFile(dir.file("missing.m3u"), rows);
  EXPECT_EQ(missing.outcome, TReadOutcome::fileIOError);
  EXPECT_EQ(missing.reason, "No such file or directory");
  EXPECT_EQ(readOutcomeMessage(missing.outcome), "File I/O error.");

  TLoadResult folder = loadListFile(dir.path(), rows);
  EXPECT_EQ(folder.outcome, TReadOutcome::fileIOError);
  EXPECT_EQ(folder.reason, "Is a directory");

  testing::writeFile(dir.file("text.txt"), "just some text\n/m/a.mp3\n");
  EXPECT_EQ(loadListFile(dir.file("text.txt"), rows).outcome, TReadOutcome::unknownFileType);
  EXPECT_EQ(readOutcomeMessage(TReadOutcome::unknownFileType), "Unknown file type.");
  EXPECT_EQ(rows.count(), 0u);

  // Opening a FIFO for reading normally waits until a writer opens it, and here none ever does.
  ASSERT_EQ(::mkfifo(dir.file("fifo.m3u").c_str(), 0644), 0);  // must not hang
  EXPECT_EQ(loadListFile(dir.file("fifo.m3u"), rows).outcome, TReadOutcome::unknownFileType);
}

// A device gives no end of its own: it is no list, said at once without reading it, on
// both roads.
TEST(ListReader, ADeviceIsNoList) {
  // /dev/zero yields NUL bytes without end, so a load that tried to reach the end of it would
  // never return.
  for (const TPipeReading pipes : {TPipeReading::whatIsThere, TPipeReading::toTheEnd}) {
    TDocument rows;
    EXPECT_EQ(loadListFile("/dev/zero", rows, kNativePathStyle, pipes).outcome,
              TReadOutcome::unknownFileType);
  }
}

// The command line's road waits for a slow writer of a FIFO and reads to its end; the
// window's takes only what is there, so that it never hangs.
TEST(ListReader, AFifoIsReadToItsEndOnlyWhenAsked) {
  TTempDir dir;
  const std::string fifo = dir.file("fifo.m3u");
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
  constexpr int kEntries = 3000;
  ::signal(SIGPIPE, SIG_IGN);  // a write after the reader is gone fails instead
  // Writing needs its own thread, because opening either end of a FIFO waits for the other, and
  // the load below opens the reading end.
  std::thread writer([&fifo] {
    std::ofstream out(fifo, std::ios::binary);
    out << "#EXTM3U\n" << std::flush;
    for (int i = 0; i < kEntries && out; ++i) {
      out << "/m/" << i << ".mp3\n";
      // Flushes and pauses at entries 0, 500 and so on up to 2500, six times in all. A reader that
      // takes an empty pipe for the end stops at one of these gaps and comes out short of 3000
      // rows.
      if (i % 500 == 0) {
        out.flush();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
      }
    }
  });
  TDocument rows;
  const TLoadResult result = loadListFile(fifo, rows, kNativePathStyle, TPipeReading::toTheEnd);
  // Should the reading have stopped early, a reader of our own lets the writer finish (all
  // it writes fits in the FIFO's buffer).
  const int release = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
  // The join comes before the assertions: a failing ASSERT returns from the test, and destroying a
  // thread not yet joined ends the whole program. The extra reader stays open until then, so the
  // 34,898 bytes still have somewhere to go.
  writer.join();
  ::close(release);
  EXPECT_EQ(result.outcome, TReadOutcome::ok) << result.reason;
  ASSERT_EQ(rows.count(), static_cast<std::size_t>(kEntries));
  EXPECT_EQ(rows.track(kEntries - 1).location(), "/m/" + std::to_string(kEntries - 1) + ".mp3");
}

TEST(ListReader, AppendsAfterRowsAlreadyThere) {
  TTempDir dir;
  testing::writeFile(dir.file("a.m3u"), "#EXTM3U\n/m/1.mp3\n");
  TDocument rows;
  ASSERT_EQ(loadListFile(dir.file("a.m3u"), rows).outcome, TReadOutcome::ok);
  // Loading the same list again neither replaces rows nor drops duplicates: 1 + 1 gives 2.
  ASSERT_EQ(loadListFile(dir.file("a.m3u"), rows).outcome, TReadOutcome::ok);
  EXPECT_EQ(rows.count(), 2u);
}

}  // namespace
}  // namespace tunevine
