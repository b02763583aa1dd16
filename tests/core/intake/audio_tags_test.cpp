// The tag readers over real files made by the encoders and taggers, in both modes.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

#include "core/app/system_error.h"
#include "core/intake/audio_file_reader.h"
#include "core/intake/id3v1_block_reader.h"
#include "support/audio_fixtures.h"
#include "support/audio_tags_print.h"
#include "support/temp_dir.h"

namespace tunevine {
namespace {

using testing::TTempDir;

// One folder of fixtures for the whole executable: making them is the slow part.
struct TFixtures {
  // Must stay declared before outcome, whose initializer uses dir.path(); members are initialized
  // in the order of their declaration.
  TTempDir dir{"tunevine-audio"};
  testing::TFixtureOutcome outcome = testing::makeAudioFixtures(dir.path());
};

// The static is built on the first call and shared by every later one, so the fixtures are made
// once, and only if a test asks for them. Tests must leave the files unchanged, as others read the
// same ones.
const TFixtures& fixtures() {
  static const TFixtures made;
  return made;
}

// A macro and not a function, because GTEST_SKIP and ASSERT_TRUE return from the function they
// stand in, and that has to be the test itself. A missing tool skips the test, while a tool that
// is there but fails to make the fixtures fails it.
#define REQUIRE_FIXTURES()                                               \
  if (fixtures().outcome.toolMissing) {                                  \
    GTEST_SKIP() << "no audio fixtures: " << fixtures().outcome.message; \
  }                                                                      \
  ASSERT_TRUE(fixtures().outcome.made) << fixtures().outcome.message

std::string fixture(std::string_view name) {
  return fixtures().dir.file(name);
}

// Reads the block straight from the bytes, without the tag readers under test. A file shorter than
// one block comes back whole, which also keeps the subtraction from wrapping below zero.
std::string lastBlock(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  // The extra parentheses around the first iterator matter: without them the line would declare a
  // function instead of a string.
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  return bytes.size() < kTagBlockSize ? bytes : bytes.substr(bytes.size() - kTagBlockSize);
}

TEST(ModernTags, EachFormatAndTaggerFillsTheColumns) {
  REQUIRE_FIXTURES();
  struct Case {
    const char* file;
    TAudioTags expected;  // Length is checked against ffprobe below
  };
  // Artist, Title, ID, Album, Year, Comment, Genre.
  const Case cases[] = {
      {"lame_cbr.mp3",
       {"", "Lame Artist", "Lame Title", "ID3v2.3", "Lame Album", "1997", "Lame note", "Rock"}},
      {"lame_vbr.mp3", {"", "", "VBR", "ID3v2.3", "", "", "", ""}},
      {"vbri.mp3", {}},
      // ID3v2 first, field by field; ID3v1 fills what ID3v2 lacks.
      {"both.mp3", {"", "V1 Artist", "V2 Title", "ID3v2.3+ID3v1", "V1 Album", "1980", "", "Rock"}},
      {"genre_number.mp3", {"", "", "Numbered", "ID3v2.3", "", "", "", "Pop"}},
      // UTF-8, two artists joined, a date's year, the plain comment only (not iTunNORM).
      {"mutagen.mp3",
       {"", "First; Second", "Ünïcødé – 東京", "ID3v2.4", "", "2015", "Plain comment", "Jazz"}},
      // ID3v1 bytes are ISO-8859-1; the capital extension is taken all the same.
      {"ONLY_V1.MP3", {"", "V1 Only", "Caf\xc3\xa9", "ID3v1", "", "", "", ""}},
      {"tagged.flac",
       {"", "Flac Artist", "Flac Title", "Vorbis", "Flac Album", "1997", "Flac note", "Pop"}},
      {"tagged.ogg",
       {"", "Ogg Artist", "Ogg Title", "Vorbis", "Ogg Album", "2001", "Ogg note", "Ambient"}},
      {"tagged.opus",
       {"", "Opus Artist", "Opus Title", "Vorbis", "Opus Album", "2020", "Opus note", "Pop"}},
      {"tagged.m4a",
       {"", "M4A Artist", "M4A Title", "MP4", "M4A Album", "2011", "M4A note", "Rock"}},
      {"tagged.wma",
       {"", "WMA Artist", "WMA Title", "ASF", "WMA Album", "2003", "WMA note", "Pop"}},
      {"tagged.wav", {"", "Wav Artist", "Wav Title", "RIFF", "", "", "", ""}},
      {"kid3.m4a", {"", "Kid3 Artist", "Kid3 Title", "MP4", "", "2018", "", ""}},
      {"kid3.flac", {"", "", "Kid3 Flac", "Vorbis", "", "", "", "Rock"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    TAudioTags got = readAudioTags(fixture(c.file), TRulesMode::modern);
    // Length is checked and then cleared, so that the rest can be compared as a whole with rows
    // that leave it empty. This holds for vbri.mp3 as well: it has no tags, yet its length must be
    // found.
    EXPECT_FALSE(got.Length.empty());
    got.Length.clear();
    EXPECT_EQ(got, c.expected);
  }
}

TEST(ModernTags, LengthIsWithinASecondOfFfprobe) {
  REQUIRE_FIXTURES();
  // CBR with an Info frame, VBR with Xing, VBR with VBRI, and the other containers.
  const char* files[] = {"lame_cbr.mp3", "lame_vbr.mp3", "vbri.mp3",   "both.mp3",
                         "mutagen.mp3",  "tagged.flac",  "tagged.ogg", "tagged.opus",
                         "tagged.m4a",   "tagged.wma",   "tagged.wav", "kid3.m4a"};
  for (const char* file : files) {
    SCOPED_TRACE(file);
    const double probed = testing::ffprobeSeconds(fixture(file));
    // Stops here if there is no usable duration, since a length near zero could otherwise pass
    // against a failed probe.
    ASSERT_GT(probed, 0) << "ffprobe gives no duration";
    const std::string length = readAudioTags(fixture(file), TRulesMode::modern).Length;
    // std::stod throws on an empty string, so this has to come first. It also stops at the first
    // character that is not part of a number: "3:05" would be read as 3, so Length must be plain
    // seconds.
    ASSERT_FALSE(length.empty());
    EXPECT_LE(std::fabs(std::stod(length) - probed), 1.0) << length << " against " << probed;
  }
}

TEST(ModernTags, RandomBytesNamedMp3GiveEmptyColumnsAndNoError) {
  REQUIRE_FIXTURES();
  TAudioTags got;
  ASSERT_NO_THROW(got = readAudioTags(fixture("noise.mp3"), TRulesMode::modern));
  // Every column is empty, Length and Genre included. Modern mode does not put "Unknown" where no
  // genre was read, as historic mode does.
  EXPECT_EQ(got, TAudioTags{});
}

TEST(HistoricTags, EveryFileGivesItsLastBlockAsBefore) {
  REQUIRE_FIXTURES();
  // The block at the end, whatever the format: lame's padding, a FLAC frame, an ID3v1 tag.
  const char* files[] = {"lame_cbr.mp3", "both.mp3",   "ONLY_V1.MP3", "tagged.flac",
                         "tagged.m4a",   "tagged.wav", "noise.mp3"};
  for (const char* file : files) {
    SCOPED_TRACE(file);
    const TAudioTags got = readAudioTags(fixture(file), TRulesMode::historic);
    // Historic mode must give just what readtag finds in the last block, put into columns, even
    // for formats that keep their tags elsewhere.
    EXPECT_EQ(got, historicColumns(readtag(fixture(file))));
    EXPECT_TRUE(got.Length.empty());
  }
  const std::string block = lastBlock(fixture("ONLY_V1.MP3"));
  // Makes sure the file really ends in an ID3v1 tag, so that the title below comes from one.
  // Modern mode turns the same title into UTF-8, with two bytes for the accented letter where
  // historic mode keeps one.
  EXPECT_EQ(block.substr(0, 3), "TAG");
  // The ISO-8859-1 byte stays as it is.
  EXPECT_EQ(readAudioTags(fixture("ONLY_V1.MP3"), TRulesMode::historic).Title, "Caf\xe9");
}

TEST(AudioFileReader, MissingFilesAndFoldersGiveEmptyColumnsInBothModes) {
  TTempDir dir;
  const std::string missing = dir.file("gone.flac");
  EXPECT_EQ(readAudioTags(missing, TRulesMode::modern), TAudioTags{});
  EXPECT_EQ(readAudioTags(dir.path(), TRulesMode::modern), TAudioTags{});
  const TAudioTags historic = readAudioTags(missing, TRulesMode::historic);
  // A missing file in historic mode looks like an empty tag block: the columns come from a default
  // TTagInfo, and that gives the genre "Unknown".
  EXPECT_EQ(historic.Genre, "Unknown");
  EXPECT_EQ(historic, historicColumns(TTagInfo{}));
}

// Unlike a missing file, one that is there but cannot be opened must not pass for a file without
// tags.
TEST(AudioFileReader, AFileThatCannotBeOpenedIsAnErrorInBothModes) {
  TTempDir dir;
  const std::string locked = dir.file("locked.flac");
  testing::writeFile(locked, "fLaC");
  ASSERT_EQ(::chmod(locked.c_str(), 0), 0);
  EXPECT_TRUE(testing::runUnprivileged([&] {
    for (TRulesMode mode : {TRulesMode::modern, TRulesMode::historic}) {
      try {
        readAudioTags(locked, mode);
        // Reached only if nothing was thrown, which ends the check as failed. The final true needs
        // both modes to have thrown an error that names the path.
        return false;
      } catch (const TSystemError& error) {
        if (std::string(error.what()).find(locked) == std::string::npos) return false;
      }
    }
    return true;
  }));
}

TEST(AudioFileReader, TheReaderFollowsTheContentBeforeTheName) {
  REQUIRE_FIXTURES();
  // A FLAC file named .mp3 and an MP3 named .ogg are read as what they are.
  TTempDir dir;
  const std::string flac = dir.file("really-flac.mp3");
  const std::string mp3 = dir.file("really-mp3.ogg");
  // Copies under a misleading name leave the shared fixtures as they are. The quotes keep a path
  // with spaces in one piece for the shell.
  ASSERT_EQ(std::system(("cp '" + fixture("tagged.flac") + "' '" + flac + "'").c_str()), 0);
  ASSERT_EQ(std::system(("cp '" + fixture("lame_cbr.mp3") + "' '" + mp3 + "'").c_str()), 0);
  // "Vorbis" is the ID that tagged.flac gives under its own name, so the .mp3 ending did not
  // choose the reader.
  EXPECT_EQ(readAudioTags(flac, TRulesMode::modern).Id, "Vorbis");
  EXPECT_EQ(readAudioTags(mp3, TRulesMode::modern).Title, "Lame Title");
}

// Only the name is judged, so no files are made. Modern mode ignores case and takes many formats;
// historic mode wants the exact lower-case ending, so "d.Mp3" is modern only. The ending must be
// the last one, which rules out "song.mp3.bak", and needs its dot, which rules out "mp3", but
// nothing has to stand before it: ".wav" is taken.
TEST(AudioFileReader, WhichNamesTheWalkTakes) {
  struct Case {
    const char* name;
    bool modern;
    bool historic;
  };
  const Case cases[] = {
      {"a.mp3", true, true},          {"B.WAV", true, false},  {"c.wma", true, true},
      {"d.Mp3", true, false},         {"e.flac", true, false}, {"f.ogg", true, false},
      {"g.oga", true, false},         {"h.opus", true, false}, {"i.m4a", true, false},
      {"j.m4b", true, false},         {"k.mp4", true, false},  {"l.aif", true, false},
      {"m.aiff", true, false},        {"n.ape", true, false},  {"o.wv", true, false},
      {"p.mpc", true, false},         {"q.spx", true, false},  {"r.tta", true, false},
      {"song.mp3.bak", false, false}, {"mp3", false, false},   {"notes.txt", false, false},
      {".wav", true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(isAudioFileName(c.name, TRulesMode::modern), c.modern);
    EXPECT_EQ(isAudioFileName(c.name, TRulesMode::historic), c.historic);
  }
}

}  // namespace
}  // namespace tunevine
