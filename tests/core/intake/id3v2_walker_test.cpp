// The ID3v2 walker, the MPEG frame header and the FLAC block walk on bytes made by hand:
// the layouts taggers write and the damage found in the wild.
#include "core/intake/id3v2_walker.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/intake/id3v2_text.h"
#include "core/intake/mpeg_duration.h"
#include "core/intake/own_tag_readers.h"

namespace tunevine {
namespace {

using TBytes = std::vector<unsigned char>;

TBytes bytesOf(std::string_view text) {
  return TBytes(text.begin(), text.end());
}

// Taking the left side by value leaves the operands unchanged, so a test can build a file as a sum
// of its parts, in file order, and use a part again.
TBytes operator+(TBytes a, const TBytes& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// Seven bits go into each byte, highest first, and the top bit stays clear: 256 becomes 0, 0, 2,
// 0. Only 28 bits fit; higher ones are dropped.
TBytes syncsafe(std::uint32_t n) {
  return {static_cast<unsigned char>((n >> 21) & 0x7F),
          static_cast<unsigned char>((n >> 14) & 0x7F), static_cast<unsigned char>((n >> 7) & 0x7F),
          static_cast<unsigned char>(n & 0x7F)};
}

// Eight bits to a byte, highest first: 256 becomes 0, 0, 1, 0. Below 128 the result is the same as
// from syncsafe, so only longer frames can tell the two forms apart.
TBytes plain32(std::uint32_t n) {
  return {static_cast<unsigned char>(n >> 24), static_cast<unsigned char>(n >> 16),
          static_cast<unsigned char>(n >> 8), static_cast<unsigned char>(n)};
}

// An ID3v2.3 or 2.4 frame with a Latin-1 text, its size as written given apart.
TBytes frame(std::string_view id, const TBytes& body, TBytes size, unsigned char format = 0) {
  // The header takes ten bytes: the id, four of size and two of flags, the second of which is
  // format. Since size is passed in, a test can state one that does not match the body.
  return bytesOf(id) + size + TBytes{0, format} + body;
}

// The zero in front names the encoding, Latin-1, and counts towards the size: "Title" gives 6.
// Version 4 writes the size syncsafe, version 3 as a plain number.
TBytes textFrame(int version, std::string_view id, std::string_view text) {
  const TBytes body = TBytes{0} + bytesOf(text);
  const auto size = static_cast<std::uint32_t>(body.size());
  return frame(id, body, version == 4 ? syncsafe(size) : plain32(size));
}

// The declared size leaves out the ten bytes of this header. It is written syncsafe in each
// version, unlike the frame sizes.
TBytes tag(int version, const TBytes& frames, std::uint32_t declaredSize) {
  return bytesOf("ID3") + TBytes{static_cast<unsigned char>(version), 0, 0} +
         syncsafe(declaredSize) + frames;
}

TBytes tag(int version, const TBytes& frames) {
  return tag(version, frames, static_cast<std::uint32_t>(frames.size()));
}

// No value means that there is no tag at the start. A damaged tag still gives a walk, with the
// fields read before the damage.
std::optional<TId3v2Walk> walk(const TBytes& bytes) {
  TMemoryReader reader(bytes);
  TReadWindow window(reader, 64);  // small, so that the walk crosses windows
  return walkId3v2(window);
}

// The bar shows where values were split: "x", an empty value and "y" would give "x||y", so an
// empty value in the middle is noticed.
std::string joined(const std::vector<std::string>& values) {
  std::string text;
  for (const std::string& value : values) text += (text.empty() ? "" : "|") + value;
  return text;
}

TEST(Id3v2Walker, DamagedTagsGiveWhatCanBeReadAndEnd) {
  const TBytes artist = textFrame(3, "TPE1", "Artist");
  const TBytes title = textFrame(3, "TIT2", "Title");
  // The frame claims 4,000 bytes and has two, so its end lies beyond both the tag and the file.
  TBytes tooLong = frame("TIT2", TBytes{0, 'x'}, plain32(4000));
  // Added to a position in 32 bits, this size would wrap round to one less than the position and
  // seem to fit.
  TBytes huge = frame("TIT2", TBytes{0, 'x'}, plain32(0xFFFFFFFF));
  const TBytes zeroSize = frame("TALB", {}, plain32(0));
  // The cut leaves "Ti" of "Title" while both sizes still state the full length. The title must
  // then be left out, not shortened.
  TBytes truncated = tag(3, artist + title);
  truncated.resize(truncated.size() - 3);
  // The tag declares 1,048,576 bytes, but only 33 follow: 17 for the artist frame and 16 for the
  // title. Both frames are whole, so both are read.
  TBytes pastEnd = tag(3, artist + title, 1 << 20);
  struct Case {
    const char* name;
    TBytes bytes;
    std::string artist, title;
  };
  // Zeros where a frame id should stand end the walk, so the title behind the padding is not
  // found. In the last case the fourth byte of the id is 1, which no id may contain; the tag still
  // counts, with nothing in it.
  const Case cases[] = {
      {"a zero-size frame is passed over", tag(3, artist + zeroSize + title), "Artist", "Title"},
      {"a frame past the tag's end ends the walk", tag(3, artist + tooLong), "Artist", ""},
      {"a size that overflows ends the walk", tag(3, artist + huge + title), "Artist", ""},
      {"a file cut inside a frame", truncated, "Artist", ""},
      {"a tag longer than the file", pastEnd, "Artist", "Title"},
      {"padding ends the frames", tag(3, artist + TBytes(20, 0) + title), "Artist", ""},
      {"a frame of ID3v2.2's form in ID3v2.3", tag(3, bytesOf("TT2") + TBytes(8, 1)), "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::optional<TId3v2Walk> found = walk(c.bytes);
    ASSERT_TRUE(found.has_value());
    EXPECT_EQ(found->majorVersion, 3);
    EXPECT_EQ(joined(found->fields.artist), c.artist);
    EXPECT_EQ(joined(found->fields.title), c.title);
  }
}

TEST(Id3v2Walker, SizesThatAreNoTagOrThatNeedAFullReader) {
  // A size byte with its top bit set is no syncsafe number: no tag.
  TBytes overflow = tag(3, textFrame(3, "TIT2", "T"));
  // Byte 6 is the first of the four size bytes, after the mark, the version, the revision and the
  // flags.
  overflow[6] = 0x80;
  EXPECT_FALSE(walk(overflow).has_value());
  EXPECT_FALSE(walk(bytesOf("ID")).has_value());
  // A compressed title is left to TagLib; a compressed picture is passed over.
  const TBytes compressed = frame("TIT2", TBytes(12, 'z'), plain32(12), 0x80);
  EXPECT_TRUE(walk(tag(3, compressed))->needsFullReader);
  // Flag and body are the same as for the title, so it is the id alone that decides whether the
  // full reader is needed.
  const TBytes picture = frame("APIC", TBytes(12, 'z'), plain32(12), 0x80);
  EXPECT_FALSE(walk(tag(3, picture))->needsFullReader);
  // A version no one wrote: its size is skipped, nothing read.
  const std::optional<TId3v2Walk> v5 = walk(tag(5, textFrame(3, "TIT2", "T")));
  ASSERT_TRUE(v5.has_value());
  // Zero marks a tag whose frames were not read, so it cannot be taken for one that was merely
  // empty.
  EXPECT_EQ(v5->majorVersion, 0);
  // Ten bytes of tag header, then a frame of ten bytes of header, one of encoding and one letter.
  // The end is still right, so what follows the tag can be found.
  EXPECT_EQ(v5->end, 10 + 12u);
}

TEST(Id3v2Walker, ID3v24SizesWrittenAsPlainNumbersAreTakenAsSuch) {
  // 256 bytes written plainly read as 128 syncsafe; the frame that follows tells which.
  const TBytes body = TBytes{0} + TBytes(255, 'a');
  // From 128 to 255 a plain size has a top bit set and cannot be syncsafe; 256 is the smallest
  // that is valid both ways with two meanings. Read as 128, it would put the next frame among the
  // letters a, where no frame id stands; read as 256, it leads to TPE1.
  const TBytes iTunesTitle = frame("TIT2", body, plain32(256));
  const std::optional<TId3v2Walk> found = walk(tag(4, iTunesTitle + textFrame(4, "TPE1", "After")));
  ASSERT_TRUE(found.has_value());
  EXPECT_EQ(joined(found->fields.title), std::string(255, 'a'));
  EXPECT_EQ(joined(found->fields.artist), "After");
}

TEST(Id3v2Text, EachEncodingSplitsAtItsOwnNul) {
  struct Case {
    const char* name;
    unsigned char encoding;
    TBytes bytes;
    std::string expected;
  };
  // In UTF-16 only a zero unit at an even offset ends a value. In the second case the bytes 0, 1
  // are U+0100, and the 1 is followed by the real end, so a search byte by byte would split in the
  // wrong place. The second value there has no mark and keeps the byte order of the first. The
  // pair D83D DE00 is U+1F600, while a lone half becomes U+FFFD and the text goes on.
  const Case cases[] = {
      {"ISO-8859-1", 0, {'C', 'a', 'f', 0xE9, 0, 'B', 0}, "Caf\xc3\xa9|B"},
      {"UTF-16 little-endian with a mark, the second value without",
       1,
       {0xFF, 0xFE, 'A', 0, 0, 0x01, 0, 0, 'B', 0},
       "A\xc4\x80|B"},
      {"UTF-16 big-endian with a mark", 1, {0xFE, 0xFF, 0, 'Z', 0, 0}, "Z"},
      {"UTF-16BE, a pair of surrogates", 2, {0xD8, 0x3D, 0xDE, 0x00}, "\xf0\x9f\x98\x80"},
      {"UTF-16BE, a lone surrogate",
       2,
       {0xD8, 0x3D, 0, 'x'},
       "\xef\xbf\xbd"
       "x"},
      {"UTF-16, an odd byte at the end", 1, {0xFF, 0xFE, 'A', 0, 'B'}, "A"},
      {"UTF-8, empty values left out", 3, {0, 'x', 0, 0, 'y'}, "x|y"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(joined(id3v2TextValues(c.encoding, c.bytes)), c.expected);
  }
  // A comment counts only without a description.
  EXPECT_EQ(joined(id3v2PlainComment(TBytes{0, 'e', 'n', 'g', 0, 'n', 'o', 't', 'e'})), "note");
  // The layout is encoding, three letters of language, description, zero, text. Here the
  // description is "d", so the text is not taken.
  EXPECT_EQ(joined(id3v2PlainComment(TBytes{0, 'e', 'n', 'g', 'd', 0, 'n'})), "");
  // The bytes end inside the language, before any description or text.
  EXPECT_EQ(joined(id3v2PlainComment(TBytes{0, 'e'})), "");
}

TEST(MpegFrame, HeadersOfEachVersionAndLayer) {
  struct Case {
    TBytes header;
    int version, layer, bitrate, sampleRate, samples;
    std::uint32_t length;
  };
  // For Layer III of version 1 the length is 144 * 128000 / 44100 = 417.9, cut to 417, and padding
  // adds one byte. Versions 2 and 2.5 (given as 25) have half the samples and so use 72: 72 *
  // 64000 / 22050 gives 208.
  const Case cases[] = {
      {{0xFF, 0xFB, 0x90, 0x64}, 1, 3, 128, 44100, 1152, 417},
      {{0xFF, 0xFB, 0x92, 0x64}, 1, 3, 128, 44100, 1152, 418},  // padded
      {{0xFF, 0xF3, 0x80, 0xC4}, 2, 3, 64, 22050, 576, 208},
      {{0xFF, 0xE3, 0x80, 0xC4}, 25, 3, 64, 11025, 576, 417},
      {{0xFF, 0xFD, 0xA4, 0x00}, 1, 2, 192, 48000, 1152, 576},
      {{0xFF, 0xFF, 0x90, 0x00}, 1, 1, 288, 44100, 384, 312},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.length);
    const std::optional<TMpegFrame> frame = mpegFrameAt(c.header);
    ASSERT_TRUE(frame.has_value());
    EXPECT_EQ(frame->version, c.version);
    EXPECT_EQ(frame->layer, c.layer);
    EXPECT_EQ(frame->bitrate, c.bitrate);
    EXPECT_EQ(frame->sampleRate, c.sampleRate);
    EXPECT_EQ(frame->samplesPerFrame, c.samples);
    EXPECT_EQ(frame->length, c.length);
  }
  // Reserved version, reserved layer, free and bad bit rates, reserved sample rate.
  for (const TBytes& bad :
       {TBytes{0xFF, 0xEB, 0x90, 0}, TBytes{0xFF, 0xF9, 0x90, 0}, TBytes{0xFF, 0xFB, 0x00, 0},
        TBytes{0xFF, 0xFB, 0xF0, 0}, TBytes{0xFF, 0xFB, 0x9C, 0}, TBytes{0xFF, 0x1B, 0x90, 0}}) {
    // The last header, with 0x1B as its second byte, lacks the sync pattern: eleven set bits must
    // come first, and it has eight.
    EXPECT_FALSE(mpegFrameAt(bad).has_value());
  }
}

// A FLAC file of blocks made by hand: STREAMINFO of 44.1 kHz and 441,000 samples first.
TBytes flacBlock(int type, const TBytes& body, bool last = false) {
  const auto size = static_cast<std::uint32_t>(body.size());
  // The top bit of the first byte marks the last block, the other seven hold the type, and the
  // size follows in three bytes, highest first: 5000 is 0, 0x13, 0x88.
  return TBytes{static_cast<unsigned char>(type | (last ? 0x80 : 0)),
                static_cast<unsigned char>(size >> 16), static_cast<unsigned char>(size >> 8),
                static_cast<unsigned char>(size)} +
         body;
}

TBytes streamInfo() {
  // The sample count has 36 bits, from the low half of byte 13 to byte 17, so what is not set here
  // stays zero. 441000 samples at 44100 a second are the 10000 milliseconds expected below.
  TBytes info(34, 0);
  info[10] = 0x0A;  // 44100 = 0x0AC44, 20 bits from byte 10
  info[11] = 0xC4;
  info[12] = 0x42;  // the rate's last 4 bits, then channels and bits per sample
  info[15] = 0x06;  // 441000 = 0x6BAA8 samples
  info[16] = 0xBA;
  info[17] = 0xA8;
  return info;
}

TBytes vorbisComment(std::initializer_list<std::string_view> texts) {
  auto le = [](std::uint32_t n) {
    return TBytes{static_cast<unsigned char>(n), static_cast<unsigned char>(n >> 8),
                  static_cast<unsigned char>(n >> 16), static_cast<unsigned char>(n >> 24)};
  };
  // Numbers in a Vorbis comment have their lowest byte first, unlike the block size around it. The
  // writer's name, here "enc", comes before the count of texts.
  TBytes body = le(3) + bytesOf("enc") + le(static_cast<std::uint32_t>(texts.size()));
  for (std::string_view text : texts)
    body = body + le(static_cast<std::uint32_t>(text.size())) + bytesOf(text);
  return body;
}

TEST(FlacWalk, BlocksInAnyOrderAndDamagedOnes) {
  const TBytes comment = flacBlock(4, vorbisComment({"title=Low Key", "ARTIST=A", "YEAR=1990"}));
  TBytes cut =
      bytesOf("fLaC") + flacBlock(0, streamInfo()) + flacBlock(1, TBytes(100, 0)) + comment;
  // The cut falls in the last text, "YEAR=1990". The title before it is whole, yet the block is
  // left out entirely, because it no longer has its stated size.
  cut.resize(cut.size() - 5);
  TBytes endless = bytesOf("fLaC") + flacBlock(0, streamInfo());
  // 3,000 blocks of four bytes each, none marked as the last. The walk has to end and keep the
  // length it already knows.
  for (int i = 0; i < 3000; ++i) endless = endless + flacBlock(1, {});
  struct Case {
    const char* name;
    TBytes bytes;
    bool read;
    std::string title;
    std::int64_t milliseconds;
  };
  // STREAMINFO must come first, otherwise nothing is read even if a good comment is present. In
  // the last case the count claims 0xFFFFFFFF texts and the first text two bytes where one is
  // left; neither number may lead the reader out of the block.
  const Case cases[] = {
      {"comment after padding",
       bytesOf("fLaC") + flacBlock(0, streamInfo()) + flacBlock(1, TBytes(5000, 0)) + comment, true,
       "Low Key", 10000},
      {"a comment cut short is left out", cut, true, "", 10000},
      {"no STREAMINFO first", bytesOf("fLaC") + comment + flacBlock(0, streamInfo()), false, "", 0},
      {"no mark", bytesOf("fLaX") + flacBlock(0, streamInfo()), false, "", 0},
      {"endless empty blocks end the walk", endless, true, "", 10000},
      {"a comment count past its block",
       bytesOf("fLaC") + flacBlock(0, streamInfo()) +
           flacBlock(4, TBytes{3, 0, 0, 0, 'e', 'n', 'c', 0xFF, 0xFF, 0xFF, 0xFF, 2, 0, 0, 0, 'x'}),
       true, "", 10000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TMemoryReader reader(c.bytes);
    const std::optional<TOwnTags> own = readFlacTags(reader);
    ASSERT_EQ(own.has_value(), c.read);
    if (!own) continue;
    EXPECT_EQ(own->columns.Title, c.title);
    EXPECT_EQ(own->milliseconds, c.milliseconds);
  }
}

TEST(MpegRead, FramesAreLookedForCloseBehindTheTag) {
  TBytes frames;
  // Four bytes of header and 413 of zeros make the 417 that this header stands for, so the next
  // frame begins exactly where the one before says it does.
  for (int i = 0; i < 20; ++i) frames = frames + TBytes{0xFF, 0xFB, 0x90, 0x64} + TBytes(413, 0);
  const TBytes tagged = tag(3, textFrame(3, "TIT2", "T"));
  struct Case {
    const char* name;
    TBytes bytes;
    bool read;
  };
  const Case cases[] = {
      {"right behind", tagged + frames, true},
      {"after a little junk", tagged + TBytes(1000, 0) + frames, true},
      // Too far to look for within the budget: TagLib reads it.
      {"after 20,000 bytes of junk", tagged + TBytes(20000, 0) + frames, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TMemoryReader reader(c.bytes);
    const std::optional<TOwnTags> own = readMpegTags(reader);
    ASSERT_EQ(own.has_value(), c.read);
    if (!own) continue;
    // 20 frames of 1152 samples at 44.1 kHz, from the bit rate of the first ones.
    EXPECT_TRUE(own->lengthEstimated);
    // The samples give 522 ms, and 20 * 417 bytes at 128 kbit/s give 521. Counting the 1,000 bytes
    // of junk as sound would give 583, which is outside the margin of 30.
    EXPECT_NEAR(own->milliseconds, 20 * 1152 * 1000 / 44100, 30);
  }
}

TEST(MpegRead, RandomBytesAndBareTagsGiveNoLengthAndNoCrash) {
  // An ID3v2 tag with nothing after it: its columns, no length; noise: nothing at all.
  TMemoryReader bare(tag(3, textFrame(3, "TIT2", "Only")));
  const std::optional<TOwnTags> own = readMpegTags(bare);
  ASSERT_TRUE(own.has_value());
  EXPECT_EQ(own->columns.Title, "Only");
  // An unknown length stays an empty text and is not shown as zero.
  EXPECT_EQ(own->columns.Length, "");
  TBytes noise(40000);
  // A fixed start makes the noise the same in each run. The bytes come from bit 16 upwards because
  // the lowest bits of such a generator repeat after a few steps.
  std::uint32_t state = 7;
  for (unsigned char& byte : noise)
    byte = static_cast<unsigned char>((state = state * 1103515245 + 12345) >> 16);
  TMemoryReader random(noise);
  // Eleven set bits turn up by chance about once in 2,048 places, so some twenty can be expected
  // in 40,000 bytes; one sync pattern must not be enough to count as sound.
  EXPECT_FALSE(readMpegTags(random).has_value());
}

}  // namespace
}  // namespace tunevine
