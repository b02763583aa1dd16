/*
 * Tests reading a tag from the last 128 bytes of a file, and the check of file names that comes
 * before it. splitTagBlock() turns a block into a TTagInfo, readtag() fetches that block from the
 * disk, and GenreName() looks the genre number up in GenreNames. checkfilename() can turn a path
 * down before the disk is touched. A path that leads to no ordinary file gives an empty tag, while
 * a file that exists but cannot be opened throws TSystemError.
 */
#include "core/intake/tag_reader.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "core/app/system_error.h"
#include "support/tag_block.h"
#include "support/temp_dir.h"

namespace tunevine {
namespace {

using namespace std::string_literals;
using testing::tagBlockWithId;
using testing::TTempDir;

// What readtag() returns when there is nothing to read. It differs from a tag of zeros: its genre
// reads "Unknown", while genre 0 reads "Blues".
const TTagInfo kEmpty{};

TEST(GenreNames, TableAsListed) {
  EXPECT_EQ(GenreNames.size(), 148u);
  struct Case {
    int index;
    const char* text;
  };
  // The odd spellings are the table's own and are expected letter for letter, so correcting a name
  // in the table fails here. Index 147 is the last entry and also serves genre numbers beyond the
  // table.
  const Case cases[] = {{0, "Blues"},       {7, "Hip- Hop"},         {14, "R&B"},
                        {61, "Pop/Funk"},   {66, "Psychadelic"},     {77, "Rock & Roll"},
                        {84, "Bebob"},      {117, "Rhytmic Soul"},   {126, "Drum & Bass"},
                        {132, "Negerpunk"}, {139, "Contemporary C"}, {146, "SynthPop"},
                        {147, "Unknown"}};
  for (const Case& c : cases) EXPECT_EQ(GenreNames[c.index], c.text) << c.index;
  for (std::string_view name : GenreNames) EXPECT_FALSE(name.empty());
}

TEST(TagBlock, SplitsFieldsAtTheirFirstZero) {
  struct Case {
    const char* name;
    std::string block;
    TTagInfo expected;
  };
  const std::string thirty(30, 'T');
  // The comment field starts at byte 97, after 3 + 30 + 30 + 30 + 4 bytes, and is 30 bytes long.
  // Its last two bytes are therefore 125 and 126, with the genre in byte 127.
  std::string trackInComment = tagBlockWithId("TAG", "", "", "", "", "Comment", 12);
  trackInComment[97 + 28] = '\0';
  trackInComment[97 + 29] = 7;  // a track number after a zero: not part of the comment
  // Texts longer than their field, such as "TAGX", "20245" and the title of 31 characters, are cut
  // to the field's width by the builder, so the block keeps its size and the next field its place.
  const Case cases[] = {
      {"full tag",
       tagBlockWithId("TAG", "Title", "Artist", "Album", "1999", "Comment", 17),
       {"TAG", "Title", "Artist", "Album", "1999", "Comment", 17}},
      {"fields without a zero are taken whole",
       tagBlockWithId("TAGX", thirty + "x", thirty, thirty, "20245", thirty, 0),
       {"TAG", thirty, thirty, thirty, "2024", thirty, 0}},
      {"spaces and control bytes stay",
       tagBlockWithId("TAG", "  pad  ", "\t\x01\xff", "", "", "", 1),
       {"TAG", "  pad  ", "\t\x01\xff", "", "", "", 1}},
      {"track number after the comment's zero",
       trackInComment,
       {"TAG", "", "", "", "", "Comment", 12}},
      {"genre 148 and above is Unknown",
       tagBlockWithId("TAG", "", "", "", "", "", 148),
       {"TAG", "", "", "", "", "", 147}},
      {"genre 255",
       tagBlockWithId("TAG", "", "", "", "", "", 255),
       {"TAG", "", "", "", "", "", 147}},
      {"no TAG marker: taken all the same",
       tagBlockWithId("ABC", "x", "", "", "", "", 3),
       {"ABC", "x", "", "", "", "", 3}},
      {"all zeros", std::string(128, '\0'), {"", "", "", "", "", "", 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Has to stop the test before the copy: a longer block would be written past the end of the
    // array.
    ASSERT_EQ(c.block.size(), kTagBlockSize);
    std::array<unsigned char, kTagBlockSize> block;
    std::copy(c.block.begin(), c.block.end(), block.begin());
    EXPECT_EQ(splitTagBlock(block), c.expected);
  }
}

TEST(TagReader, ReadsTheLastBlockOfAFile) {
  TTempDir dir;
  const std::string audio = dir.file("song.mp3");
  // The 5000 bytes in front show that the block is found from the end of the file, whatever its
  // length.
  testing::writeFile(audio, std::string(5000, '\x55') + tagBlockWithId("TAG", "Title", "Artist",
                                                                       "Album", "2001", "Note", 8));
  const TTagInfo tag = readtag(audio);
  EXPECT_EQ(tag, (TTagInfo{"TAG", "Title", "Artist", "Album", "2001", "Note", 8}));
  EXPECT_EQ(tag.GenreName(), "Jazz");

  // Without a tag the last 128 bytes of the content are split all the same.
  std::string untagged(1000, 'a');
  // The last byte of the file is the genre. The block starts at byte 872 of 1000, so the marker
  // and the title come out as plain "a"s.
  untagged.back() = 20;
  testing::writeFile(dir.file("plain.wav"), untagged);
  const TTagInfo raw = readtag(dir.file("plain.wav"));
  EXPECT_EQ(raw.Id, "aaa");
  EXPECT_EQ(raw.Title, std::string(30, 'a'));
  EXPECT_EQ(raw.Genre, 20);
}

// With fewer than 128 bytes the content fills the block from its start. "TAGHello" gives the
// marker and the title, and the zeros after it give empty fields and genre 0.
TEST(TagReader, ShortFilesAreReadWholeWithZerosAfter) {
  TTempDir dir;
  testing::writeFile(dir.file("short.mp3"), "TAGHello");
  EXPECT_EQ(readtag(dir.file("short.mp3")), (TTagInfo{"TAG", "Hello", "", "", "", "", 0}));
  testing::writeFile(dir.file("empty.mp3"), "");
  const TTagInfo empty = readtag(dir.file("empty.mp3"));
  EXPECT_EQ(empty, (TTagInfo{"", "", "", "", "", "", 0}));
  // An empty file is still read as a block of zeros, so it gets genre 0 and not the "Unknown" of a
  // path without a file.
  EXPECT_EQ(empty.GenreName(), "Blues");
}

TEST(TagReader, NoOrdinaryFileGivesTheEmptyTag) {
  TTempDir dir;
  testing::makeFolder(dir.file("folder.mp3"));
  ASSERT_EQ(::symlink("gone.mp3", dir.file("dangling.mp3").c_str()), 0);
  // Opening a fifo for reading normally waits for a writer, and none ever comes here.
  ASSERT_EQ(::mkfifo(dir.file("fifo.mp3").c_str(), 0644), 0);  // must not hang
  // The s suffix keeps the zero byte inside the last name. As a plain C string the name would end
  // at "a" and test a different path.
  for (const std::string& path :
       {dir.file("missing.mp3"), dir.file("folder.mp3"), dir.file("dangling.mp3"),
        dir.file("fifo.mp3"), ""s, dir.file("a\0b.mp3"s)}) {
    SCOPED_TRACE(path);
    const TTagInfo tag = readtag(path);
    EXPECT_EQ(tag, kEmpty);
    EXPECT_EQ(tag.GenreName(), "Unknown");
  }
}

// Without a path style given, the characters that the Windows style rejects pass, and the
// backslash is part of the name instead of a separator.
TEST(TagReader, OddNamesAreLegalFileNamesHere) {
  TTempDir dir;
  const std::string odd = dir.file("what?:*\"<>|\\.mp3");
  testing::writeFile(odd, tagBlockWithId("TAG", "Odd", "", "", "", "", 1));
  EXPECT_TRUE(checkfilename(odd));
  EXPECT_EQ(readtag(odd).Title, "Odd");
}

TEST(CheckFileName, WindowsStyleRejectsTheNineCharacters) {
  struct Case {
    const char* path;
    bool passes;
  };
  // The name checked is what follows the last backslash or colon. "C:/music/a.mp3" leaves
  // "/music/a.mp3", which fails on its slashes, while "C:\music\" leaves an empty name, which
  // passes.
  const Case cases[] = {
      {"C:\\music\\a.mp3", true},
      {"C:\\music\\", true},
      {"a.mp3", true},
      {"C:\\music\\a?.mp3", false},
      {"C:\\music\\a*.mp3", false},
      {"C:\\m\\a\"b.mp3", false},
      {"C:\\m\\a>b.mp3", false},
      {"C:\\m\\a<b.mp3", false},
      {"C:\\m\\a|b.mp3", false},
      {"C:\\m\\dir/a.mp3", false},  // a slash after the last backslash
      {"C:/music/a.mp3", false},
      {"x:y", true},  // ":" ends the name part's search
  };
  for (const Case& c : cases) {
    EXPECT_EQ(checkfilename(c.path, PathStyle::windows), c.passes) << c.path;
  }
  // Through readtag, a rejected name gives the empty tag without the disk being asked.
  EXPECT_EQ(readtag("C:\\m\\dir/a.mp3", PathStyle::windows), kEmpty);
}

TEST(TagReader, AnUnopenableFileIsAnErrorNamingItsPath) {
  TTempDir dir;
  const std::string locked = dir.file("locked.mp3");
  testing::writeFile(locked, tagBlockWithId("TAG", "T", "", "", "", "", 1));
  ASSERT_EQ(::chmod(locked.c_str(), 0000), 0);
  // Mode 0000 does not keep root from opening a file, so the read has to run without privileges or
  // no error would come.
  const bool reported = testing::runUnprivileged([&] {
    try {
      readtag(locked);
      // Reached when readtag() did not throw, which counts as a failure just like a wrong message.
      return false;
    } catch (const TSystemError& error) {
      return std::string(error.what()) == "Cannot open file \"" + locked + "\". Permission denied";
    }
  });
  EXPECT_TRUE(reported);
}

}  // namespace
}  // namespace tunevine
