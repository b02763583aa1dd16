// Lines the reader must not take at face value: URLs of streams, file names that begin with
// "#", and lines without end.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/playlist/list_reader.h"
#include "core/playlist/list_writer.h"
#include "support/temp_dir.h"

namespace tunevine {
namespace {

using testing::TTempDir;

// Gives start, then filler up to end bytes in all (for ever by default), step bytes a read
// at most; counts what it gave.
class TEndlessSource : public IByteSource {
 public:
  TEndlessSource(std::string start, char filler, std::size_t step,
                 std::size_t end = std::string::npos)
      : start_(std::move(start)), filler_(filler), size_(step), end_(end) {}
  std::ptrdiff_t read(char* buffer, std::size_t size) override {
    const std::size_t count = std::min({size, size_, end_ - given_});
    for (std::size_t i = 0; i < count; ++i, ++given_) {
      buffer[i] = given_ < start_.size() ? start_[given_] : filler_;
    }
    return static_cast<std::ptrdiff_t>(count);
  }
  std::size_t given() const { return given_; }

 private:
  std::string start_;
  char filler_;
  std::size_t size_;
  std::size_t end_;
  std::size_t given_ = 0;
};

std::string listTextOf(const TDocument& rows) {
  std::string text;
  TTextSink sink([&text](std::string_view bytes) { text.append(bytes); });
  writeListText("back.m3u", rows, sink);
  sink.flush();
  return text;
}

// A URL keeps its text as Location in both path styles, is never completed with the list's
// folder nor looked for on the disk, and is written back as it was read. Texts that only
// look like one stay paths.
TEST(ListReaderStreams, AUrlIsKeptAsItStands) {
  struct Case {
    PathStyle style;
    const char* line;
    const char* location;
    const char* caption;
  };
  const Case cases[] = {
      {PathStyle::posix, "http://host/s.mp3", "http://host/s.mp3", "s.mp3"},
      {PathStyle::posix, "HTTPS://host:8000/live?x=1", "HTTPS://host:8000/live?x=1", "live?x=1"},
      {PathStyle::posix, "svn+ssh://h/a b.ogg", "svn+ssh://h/a b.ogg", "a b.ogg"},
      {PathStyle::posix, "rtsp://host/", "rtsp://host/", "host/"},
      {PathStyle::windows, "http://host/s.mp3", "http://host/s.mp3", "s.mp3"},
      {PathStyle::windows, "mms://h/dir\\x.wma", "mms://h/dir\\x.wma", "dir\\x.wma"},
      // Not URLs: a drive letter, a scheme starting with a digit, none at all, a blank.
      {PathStyle::posix, "c://x.mp3", "/lists/c://x.mp3", "x.mp3"},
      {PathStyle::posix, "1http://h/x.mp3", "/lists/1http://h/x.mp3", "x.mp3"},
      {PathStyle::posix, "://h/x.mp3", "/lists/://h/x.mp3", "x.mp3"},
      {PathStyle::posix, "ht tp://h/x.mp3", "/lists/ht tp://h/x.mp3", "x.mp3"},
      {PathStyle::posix, "sub/http://h", "/lists/sub/http://h", "h"},
      {PathStyle::windows, "C://music\\x.mp3", "C://music\\x.mp3", "x.mp3"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    const std::string list = c.style == PathStyle::posix ? "/lists/my.m3u" : "D:\\lists\\my.m3u";
    const std::string body = std::string("#EXTM3U\r\n#EXTINF:1,A - T\r\n") + c.line + "\r\n";
    std::vector<TTrack> rows;
    TMemorySource source(body);
    ASSERT_EQ(parseListBody(source, list, c.style, rows), TReadOutcome::ok);
    ASSERT_EQ(rows.size(), 1u);
    std::string expected = c.location;
    if (c.style == PathStyle::windows && expected.starts_with("/lists/")) {
      expected = "D:\\lists\\" + expected.substr(7);
    }
    EXPECT_EQ(rows[0].location(), expected);
    EXPECT_EQ(rows[0].fileName(), c.caption);
  }
}

// Read from a file: a URL row is rsUntouched though no file is there, even where a folder
// of the URL's name beside the list holds a file, and a save writes the line back unchanged.
TEST(ListReaderStreams, AUrlIsNeverLookedForOnTheDisk) {
  TTempDir dir;
  testing::makeFolder(dir.file("http:"));
  testing::makeFolder(dir.file("http:/host"));
  testing::writeFile(dir.file("http:/host/here.mp3"), "x");
  const std::string text =
      "#EXTM3U\r\n#EXTINF:-1,Radio - Live\r\nhttp://host/s.mp3\r\n"
      "#EXTINF:-1,Radio - Here\r\nhttp://host/here.mp3\r\n";
  testing::writeFile(dir.file("my.m3u"), text);
  TDocument rows;
  ASSERT_EQ(loadListFile(dir.file("my.m3u"), rows).outcome, TReadOutcome::ok);
  ASSERT_EQ(rows.count(), 2u);
  EXPECT_EQ(rows.track(0).location(), "http://host/s.mp3");
  EXPECT_EQ(rows.track(0).status(), rsUntouched);
  EXPECT_EQ(rows.track(1).location(), "http://host/here.mp3");
  EXPECT_EQ(rows.track(1).status(), rsUntouched);
  EXPECT_EQ(listTextOf(rows), text);
}

// A file named "#1 hit.mp3" right after its info line is that entry's path line when it is
// there; a "#" line that names no file, or that does not follow an info line, is passed over.
TEST(ListReaderHashNames, AHashLineAfterAnInfoLineIsAPathWhenItsFileExists) {
  TTempDir dir;
  testing::writeFile(dir.file("#1 hit.mp3"), "x");
  testing::writeFile(dir.file("#2 hit.mp3"), "x");
  testing::writeFile(dir.file("my.m3u"),
                     "#EXTM3U\r\n"
                     "#EXTINF:1,A - a\r\n#1 hit.mp3\r\n"      // a row
                     "#EXTINF:2,B - b\r\n# no such file\r\n"  // passed over: b pairs with c.mp3
                     "/m/c.mp3\r\n"
                     "#2 hit.mp3\r\n"                         // no info line before it
                     "#EXTINF:3,C - c\r\n\r\n#2 hit.mp3\r\n"  // a blank line between
                     "#EXTINF:4,D - d\r\n" +
                         dir.file("#2 hit.mp3") + "\r\n");  // absolute names need no "#" rule
  TDocument rows;
  ASSERT_EQ(loadListFile(dir.file("my.m3u"), rows).outcome, TReadOutcome::ok);
  std::vector<std::vector<std::string>> got;
  for (const TTrack& row : rows.tracks()) {
    got.push_back({std::string(row.fileName()), std::string(row.field(TField::artist)),
                   std::string(row.location()), std::string(rowStatusName(row.status()))});
  }
  const std::vector<std::vector<std::string>> expected = {
      {"#1 hit.mp3", "A", dir.file("#1 hit.mp3"), "rsUntouched"},
      {"c.mp3", "B", "/m/c.mp3", "rsDeleted"},
      {dir.file("#2 hit.mp3").substr(dir.path().size() + 1), "D", dir.file("#2 hit.mp3"),
       "rsUntouched"},
  };
  EXPECT_EQ(got, expected);

  // Saved and read again, the entry stays.
  testing::writeFile(dir.file("again.m3u"), listTextOf(rows));
  TDocument again;
  ASSERT_EQ(loadListFile(dir.file("again.m3u"), again).outcome, TReadOutcome::ok);
  ASSERT_EQ(again.count(), 3u);
  EXPECT_EQ(again.track(0).location(), dir.file("#1 hit.mp3"));
}

// With a lowered limit: a line of the limit's length is read, a longer one ends the read
// with the rows before it kept, whatever the chunking; dropped CRs and the skipped rest of a
// line after Ctrl+Z do not count.
TEST(ListReaderLimits, ALineLongerThanTheLimitEndsTheRead) {
  constexpr std::size_t kLimit = 16;
  struct Case {
    const char* name;
    std::string bytes;
    TReadOutcome outcome;
    std::size_t rows;
  };
  const std::string atLimit = "/m/" + std::string(kLimit - 7, 'x') + ".mp3";
  const Case cases[] = {
      {"a line at the limit", "#EXTM3U\n" + atLimit + "\n", TReadOutcome::ok, 1},
      {"one byte more", "#EXTM3U\n/m/a.mp3\nx" + atLimit + "\n/m/b.mp3\n",
       TReadOutcome::lineTooLong, 1},
      {"the last line, without a line end", "#EXTM3U\n/m/a.mp3\nx" + atLimit,
       TReadOutcome::lineTooLong, 1},
      {"CRs dropped from it", "#EXTM3U\n/m/\r\r\r\r" + atLimit.substr(3) + "\r\n", TReadOutcome::ok,
       1},
      {"a Ctrl+Z's rest", "#EXTM3U\n" + atLimit + "\x1a" + std::string(100, 'z') + "\n",
       TReadOutcome::ok, 1},
      {"a long header line", "#EXTM3U" + std::string(100, ' ') + "\n/m/a.mp3\n",
       TReadOutcome::unknownFileType, 0},
  };
  TListReadOptions options;
  options.maxLineLength = kLimit;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (const std::size_t chunk : {std::size_t{1}, std::size_t{5}, c.bytes.size()}) {
      SCOPED_TRACE(chunk);
      TEndlessSource source(c.bytes, '\0', chunk, c.bytes.size());
      std::vector<TTrack> rows;
      EXPECT_EQ(parseListBody(source, "/l/x.m3u", PathStyle::posix, rows, options), c.outcome);
      EXPECT_EQ(rows.size(), c.rows);
    }
  }
}

// A first line that cannot be the header is known after as many bytes as the header and its
// line end, so that endless input that is no list is not read on; a first line whose end
// stays out (CRs and the rest after a Ctrl+Z are dropped, not held) is looked for in the
// first 64 KiB only; endless input after the header stops at the limit.
TEST(ListReaderLimits, EndlessInputStopsEarly) {
  struct Case {
    const char* start;
    char filler;
    std::size_t most;  // read byte by byte, how far it may get
    TReadOutcome outcome;
  };
  const Case cases[] = {
      {"", '\0', 1, TReadOutcome::unknownFileType},
      {"#EXTM3U", 'x', 8, TReadOutcome::unknownFileType},
      {"#EXTM3", '\n', 7, TReadOutcome::unknownFileType},
      {"#EXTM3U", '\r', (64 << 10) + 1, TReadOutcome::unknownFileType},
      {"#EXTM3U\x1a", 'x', (64 << 10) + 1, TReadOutcome::unknownFileType},
      {"#EXTM3U\r\n", 'x', 9 + 64 + 1, TReadOutcome::lineTooLong},
  };
  TListReadOptions options;
  options.maxLineLength = 64;
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(std::string(c.start) + c.filler));
    TEndlessSource byteWise(c.start, c.filler, 1);
    std::vector<TTrack> rows;
    EXPECT_EQ(parseListBody(byteWise, "/l/x.m3u", PathStyle::posix, rows, options), c.outcome);
    EXPECT_LE(byteWise.given(), c.most);
    EXPECT_TRUE(rows.empty());
  }
}

// The load names the limit in its reason, for the second line of the report.
TEST(ListReaderLimits, TheLoadSaysWhy) {
  TTempDir dir;
  testing::writeFile(dir.file("long.m3u"), "#EXTM3U\n/m/a.mp3\n/" + std::string(2 << 20, 'x'));
  TDocument rows;
  const TLoadResult result =
      loadListFile(dir.file("long.m3u"), rows, kNativePathStyle, TPipeReading::toTheEnd, 1 << 20);
  EXPECT_EQ(result.outcome, TReadOutcome::lineTooLong);
  EXPECT_EQ(result.failedStep, "Cannot read file");
  EXPECT_EQ(result.reason,
            "A line is longer than 1048576 bytes (1 MiB), the most a list line may hold; the "
            "rows before it were read");
  EXPECT_EQ(readOutcomeMessage(result.outcome), "The list has a line too long to read.");
  EXPECT_EQ(rows.count(), 1u);
  EXPECT_EQ(kMaxListLineLength, std::size_t{256} << 20);
}

}  // namespace
}  // namespace tunevine
