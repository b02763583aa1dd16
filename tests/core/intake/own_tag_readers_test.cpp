// Our own MPEG and FLAC readers beside TagLib's, on real files made by the encoders and
// taggers and on damaged bytes.
#include "core/intake/own_tag_readers.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <taglib/flacfile.h>
#include <taglib/mpegfile.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "core/files/unique_fd.h"
#include "core/intake/audio_file_reader.h"
#include "core/intake/taglib_readers.h"
#include "support/audio_fixtures.h"
#include "support/audio_tags_print.h"
#include "support/temp_dir.h"

namespace tunevine {
namespace {

using testing::TTempDir;

struct TFixtures {
  TTempDir dir{"tunevine-own-tags"};
  testing::TFixtureOutcome outcome = testing::makeAudioFixtures(dir.path());
};

const TFixtures& fixtures() {
  static const TFixtures made;
  return made;
}

#define REQUIRE_FIXTURES()                                               \
  if (fixtures().outcome.toolMissing) {                                  \
    GTEST_SKIP() << "no audio fixtures: " << fixtures().outcome.message; \
  }                                                                      \
  ASSERT_TRUE(fixtures().outcome.made) << fixtures().outcome.message

std::string fixture(std::string_view name) {
  return fixtures().dir.file(name);
}

// Counts the bytes asked of the file, and how often.
class TCountingReader final : public IPositionedReader {
 public:
  explicit TCountingReader(IPositionedReader& inner) : inner_(inner) {}
  std::size_t readAt(std::uint64_t offset, std::span<unsigned char> into) override {
    ++reads;
    const std::size_t got = inner_.readAt(offset, into);
    bytes += got;
    return got;
  }
  std::uint64_t size() const override { return inner_.size(); }
  std::size_t bytes = 0;
  int reads = 0;

 private:
  IPositionedReader& inner_;
};

struct TOpened {
  TUniqueFd fd;
  TFdReader reader;
  explicit TOpened(const std::string& path)
      : fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC)), reader(fd.get()) {}
};

bool isFlac(const std::string& name) {
  return name.ends_with(".flac");
}

std::optional<TOwnTags> ownRead(const std::string& name, IPositionedReader& reader) {
  return isFlac(name) ? readFlacTags(reader) : readMpegTags(reader);
}

// TagLib's length of the file, and the sample rate it is counted in.
struct TTagLibLength {
  int milliseconds = 0;
  int sampleRate = 0;
};

TTagLibLength tagLibLength(const std::string& path) {
  auto of = [](const TagLib::AudioProperties* properties) {
    return properties ? TTagLibLength{properties->lengthInMilliseconds(), properties->sampleRate()}
                      : TTagLibLength{};
  };
  if (isFlac(path)) {
    TagLib::FLAC::File file(path.c_str(), true, TagLib::AudioProperties::Average);
    return of(file.audioProperties());
  }
  TagLib::MPEG::File file(path.c_str(), true, TagLib::AudioProperties::Average);
  return of(file.audioProperties());
}

std::vector<std::string> mpegAndFlacFixtures() {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(fixtures().dir.path())) {
    const std::string name = entry.path().filename().string();
    std::string lower = name;
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (lower.ends_with(".mp3") || lower.ends_with(".flac")) names.push_back(name);
  }
  std::sort(names.begin(), names.end());
  return names;
}

TEST(OwnTagReaders, GiveTagLibsColumnsAndLengthOnEveryFixture) {
  REQUIRE_FIXTURES();
  // What ours leave to TagLib: an APE tag (before an ID3v1 block), a compressed title, and
  // bytes that are no MP3 at all. The row then shows what TagLib reads.
  const std::set<std::string> leftToTagLib = {"ape.mp3", "compressed.mp3", "noise.mp3"};
  const std::vector<std::string> names = mpegAndFlacFixtures();
  ASSERT_GE(names.size(), 25u);
  for (const std::string& name : names) {
    SCOPED_TRACE(name);
    const std::string path = fixture(name);
    TOpened file(path);
    ASSERT_GE(file.fd.get(), 0);
    const std::optional<TOwnTags> own = ownRead(name, file.reader);
    const ITagFormatReader& tagLib = isFlac(name) ? tagLibFlacReader() : tagLibMpegReader();
    const TAudioTags reference = tagLib.read(file.fd.get());
    if (leftToTagLib.contains(name)) {
      EXPECT_FALSE(own.has_value()) << "read by ours";
      EXPECT_EQ(readAudioTags(path, TRulesMode::modern), reference);
      if (name != "noise.mp3") {
        EXPECT_FALSE(reference.Title.empty());
      }
      continue;
    }
    ASSERT_TRUE(own.has_value()) << "left to TagLib";
    // TagLib counts the frames of a Xing header without taking off the encoder's delay and
    // padding, which we do: less than 3000 samples (68 ms at 44.1 kHz, 272 ms at 11 kHz). The
    // rest agree to the millisecond but for the estimate of a stream without a header.
    const TTagLibLength theirs = tagLibLength(path);
    ASSERT_GT(theirs.milliseconds, 0);
    ASSERT_GT(theirs.sampleRate, 0);
    EXPECT_GT(own->milliseconds, 0);
    const std::int64_t shorter = theirs.milliseconds - own->milliseconds;
    if (own->lengthEstimated) {
      EXPECT_LE(std::abs(shorter), 30) << own->milliseconds << " against " << theirs.milliseconds;
    } else {
      EXPECT_GE(shorter, 0) << own->milliseconds << " against " << theirs.milliseconds;
      EXPECT_LE(shorter, 3000 * 1000 / theirs.sampleRate);
    }
    // The column is the length compared above, in whole seconds.
    TAudioTags columns = own->columns;
    EXPECT_EQ(columns.Length, std::to_string(own->milliseconds / 1000));
    columns.Length = reference.Length;
    // TagLib skips an ID3v2.3 extended header as if its size counted itself, as ID3v2.4's
    // does, lands 4 bytes short of the first frame and reads no frame at all; ours reads it
    // (HandMadeTagsOfEachLayoutFillTheColumns).
    if (name == "v23_extended.mp3") {
      EXPECT_EQ(reference.Title, "") << "TagLib reads it now: compare it as the others";
      continue;
    }
    EXPECT_EQ(columns, reference);
  }
}

TEST(OwnTagReaders, HandMadeTagsOfEachLayoutFillTheColumns) {
  REQUIRE_FIXTURES();
  struct Case {
    const char* file;
    TAudioTags expected;  // Length aside
  };
  const Case cases[] = {
      {"v22.mp3",
       {"", "V22 Artist",
        "Zwei \xc3\xbc"
        "ber",
        "ID3v2.2", "V22 Album", "1999", "V22 note", "Rock", "5/9"}},
      {"v23_unsync.mp3", {"", "Syncless", "Unsync \xc3\xbf\xc3\xbe", "ID3v2.3", "", "", "", "Pop"}},
      {"v23_extended.mp3", {"", "", "Extended", "ID3v2.3", "Grouped Album", "2004", "", ""}},
      {"v24_frames.mp3",
       {"", "One; Two", "Vier \xc3\xbf\xc3\xa0", "ID3v2.4", "Big End", "2012", "V24 note", ""}},
      {"v24_tag_unsync.mp3",
       {"", "Both \xc3\xbf\xc3\xa0 Flags", "Wide \xc3\xbf\xc3\xbe Sync", "ID3v2.4", "", "", "",
        "Pop"}},
      {"plain.mp3", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    TOpened file(fixture(c.file));
    std::optional<TOwnTags> own = readMpegTags(file.reader);
    ASSERT_TRUE(own.has_value());
    EXPECT_FALSE(own->columns.Length.empty());
    own->columns.Length.clear();
    EXPECT_EQ(own->columns, c.expected);
  }
}

TEST(OwnTagReaders, TheLengthComesFromAHeaderWhereThereIsOne) {
  REQUIRE_FIXTURES();
  struct Case {
    const char* file;
    bool estimated;
    // lame's encoder delay and padding taken off its frames give back the source's 4 or 7
    // seconds to the millisecond; 0: within 0.1 s of ffprobe.
    std::int64_t milliseconds;
  };
  // lame's Info and Xing frames (MPEG-1 stereo and mono, MPEG-2, MPEG-2.5 mono: the side
  // information before the header differs), a VBRI frame, FLAC's STREAMINFO; a stream
  // without a header (lame -t) is estimated from its first frames.
  const Case cases[] = {{"lame_cbr.mp3", false, 4000},
                        {"lame_vbr.mp3", false, 7000},
                        {"mutagen.mp3", false, 4000},
                        {"lame_mono.mp3", false, 4000},
                        {"lame_mpeg2.mp3", false, 4000},
                        {"lame_mpeg25_mono.mp3", false, 4000},
                        {"vbri.mp3", false, 0},
                        {"tagged.flac", false, 4000},
                        {"picture_first.flac", false, 4000},
                        {"plain.mp3", true, 0},
                        {"v22.mp3", true, 0},
                        {"covers_first_v24.mp3", true, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    TOpened file(fixture(c.file));
    const std::optional<TOwnTags> own = ownRead(c.file, file.reader);
    ASSERT_TRUE(own.has_value());
    EXPECT_EQ(own->lengthEstimated, c.estimated);
    if (c.milliseconds > 0) {
      EXPECT_EQ(own->milliseconds, c.milliseconds);
    } else {
      EXPECT_LE(std::abs(own->milliseconds / 1000.0 - testing::ffprobeSeconds(fixture(c.file))),
                0.1);
    }
  }
}

TEST(OwnTagReaders, APictureOrPaddingIsPassedOverUnread) {
  REQUIRE_FIXTURES();
  struct Case {
    const char* file;
    std::size_t budget;
  };
  // A 1 MiB picture after the texts of an ID3v2.4 tag, and before them with 320 KiB of
  // objects and private data in ID3v2.3 and 2.4; in FLAC after the comment with 8 KiB of
  // padding, and before the comment.
  const Case cases[] = {{"mutagen.mp3", 64 * 1024},
                        {"covers_first_v23.mp3", 64 * 1024},
                        {"covers_first_v24.mp3", 64 * 1024},
                        {"picture.flac", 16 * 1024},
                        {"picture_first.flac", 16 * 1024}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    TOpened file(fixture(c.file));
    ASSERT_GT(file.reader.size(), 1u << 20);
    TCountingReader counting(file.reader);
    const std::optional<TOwnTags> own = ownRead(c.file, counting);
    ASSERT_TRUE(own.has_value());
    EXPECT_FALSE(own->columns.Title.empty());
    EXPECT_GT(own->milliseconds, 0);
    EXPECT_LE(counting.bytes, c.budget) << counting.reads << " reads";
  }
}

}  // namespace
}  // namespace tunevine
