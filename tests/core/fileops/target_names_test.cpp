/*
 * Checks how a file name is made to fit the file system it is written to, and how names are
 * compared there. A target gives a set of rules, either by name or from an open folder;
 * makeSafeName then replaces what the target refuses and cuts what is too long, and nameKey gives
 * equal keys to names that the target takes for one. The last tests read the rules from a real
 * folder and from a mounted FAT image.
 */
#include "core/fileops/target_names.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>

#include "support/fat_image_mount.h"
#include "support/temp_dir.h"

namespace tunevine {
namespace {

struct TNameCase {
  // Becomes part of the test's name, so it has to be unique and made of letters and digits.
  const char* what;
  TNameTarget target;
  // Counted in bytes for posix and in UTF-16 units for vfat.
  long nameMax;
  std::string name;
  std::string expected;
  bool sanitised;
  bool truncated;
};

class SafeNames : public ::testing::TestWithParam<TNameCase> {};

TEST_P(SafeNames, FitTheTarget) {
  const TNameCase& c = GetParam();
  TTargetRules rules = targetRulesFor(c.target);
  // Replaces the target's own limit, so that short names are enough to force a cut.
  rules.nameMax = c.nameMax;
  const TSafeName safe = makeSafeName(c.name, rules);
  EXPECT_EQ(safe.name, c.expected);
  EXPECT_EQ(safe.sanitised, c.sanitised);
  EXPECT_EQ(safe.truncated, c.truncated);
  EXPECT_LE(nameLength(safe.name, rules), rules.nameMax);
}

const std::string cjk3 = "\xE6\x97\xA5";      // one character, three bytes, one unit
const std::string clef = "\xF0\x9D\x84\x9E";  // outside the BMP: two UTF-16 units
const std::string latin1Byte = "caf\xE9";     // not UTF-8

// A cut keeps a short extension: with a limit of 10, ".mp3" takes 4 and leaves 6 for "abcdef". It
// never splits a character: a limit of 11 leaves 7 bytes, which hold two characters of three
// bytes, not a third. On vfat the same three characters are 3 units, and 3 + 4 fits a limit of 7.
// An extension too long for the limit is cut with the rest. In the last case the cut gives "abc ",
// whose blank then goes, so both flags are set.
INSTANTIATE_TEST_SUITE_P(
    Table, SafeNames,
    ::testing::Values(
        TNameCase{"PlainKept", TNameTarget::posix, 255, "01 - Song.mp3", "01 - Song.mp3", false,
                  false},
        TNameCase{"PosixKeepsWhatVfatRefuses", TNameTarget::posix, 255, "AC:DC? \"Live\".mp3",
                  "AC:DC? \"Live\".mp3", false, false},
        TNameCase{"PosixReplacesSlash", TNameTarget::posix, 255, "AC/DC.mp3", "AC_DC.mp3", true,
                  false},
        TNameCase{"PosixKeepsOddBytes", TNameTarget::posix, 255, latin1Byte + ".mp3",
                  latin1Byte + ".mp3", false, false},
        TNameCase{"VfatReplacesEachRefused", TNameTarget::vfat, 255, "a\"*/:<>?\\|b.mp3",
                  "a_________b.mp3", true, false},
        TNameCase{"VfatReplacesControls", TNameTarget::vfat, 255, "a\tb.mp3", "a_b.mp3", true,
                  false},
        TNameCase{"VfatReplacesBytesThatAreNotUtf8", TNameTarget::vfat, 255, latin1Byte + ".mp3",
                  "caf_.mp3", true, false},
        TNameCase{"VfatDropsTrailingDotsAndBlanks", TNameTarget::vfat, 255, "Intro. . ", "Intro",
                  true, false},
        TNameCase{"EmptyBecomesUnderscore", TNameTarget::posix, 255, "", "_", true, false},
        TNameCase{"DotBecomesUnderscore", TNameTarget::posix, 255, ".", "_", true, false},
        TNameCase{"DotDotBecomesUnderscore", TNameTarget::posix, 255, "..", "_", true, false},
        TNameCase{"OnlyDotsOnVfat", TNameTarget::vfat, 255, "...", "_", true, false},
        TNameCase{"CutBeforeTheExtension", TNameTarget::posix, 10, "abcdefghij.mp3", "abcdef.mp3",
                  false, true},
        TNameCase{"CutOnACharacterBoundary", TNameTarget::posix, 11, cjk3 + cjk3 + cjk3 + ".mp3",
                  cjk3 + cjk3 + ".mp3", false, true},
        TNameCase{"VfatCountsUtf16Units", TNameTarget::vfat, 7, cjk3 + cjk3 + cjk3 + ".mp3",
                  cjk3 + cjk3 + cjk3 + ".mp3", false, false},
        TNameCase{"VfatCountsTwoUnitsOutsideTheBmp", TNameTarget::vfat, 7, clef + clef + ".mp3",
                  clef + ".mp3", false, true},
        TNameCase{"LongExtensionIsNotKept", TNameTarget::posix, 8, "name.averylongextension",
                  "name.ave", false, true},
        TNameCase{"NoExtensionCutWhole", TNameTarget::posix, 4, "abcdefg", "abcd", false, true},
        TNameCase{"VfatCutThatEndsInABlankDropsIt", TNameTarget::vfat, 4, "abc defg", "abc", true,
                  true}),
    [](const ::testing::TestParamInfo<TNameCase>& info) { return std::string(info.param.what); });

TEST(NameKeys, FoldCaseAndNormalFormOnlyWhereTheTargetDoes) {
  const TTargetRules posix = targetRulesFor(TNameTarget::posix);
  const TTargetRules vfat = targetRulesFor(TNameTarget::vfat);
  const std::string composed = "Caf\xC3\xA9.mp3";     // é as one code point
  const std::string decomposed = "cafe\xCC\x81.MP3";  // e + combining acute, other case
  EXPECT_NE(nameKey(composed, posix), nameKey(decomposed, posix));
  EXPECT_EQ(nameKey(composed, vfat), nameKey(decomposed, vfat));
  // Case folding turns ß into "ss", so lower-casing alone would not make these equal. The literal
  // is split because "e" is a hex digit and would otherwise be read as part of the \x9F escape.
  EXPECT_EQ(nameKey("STRASSE.mp3", vfat), nameKey("stra\xC3\x9F"
                                                  "e.mp3",
                                                  vfat));
  EXPECT_NE(nameKey("Song A.mp3", vfat), nameKey("Song B.mp3", vfat));
  // Bytes that are not UTF-8 never meet a folded name.
  EXPECT_EQ(nameKey(latin1Byte, vfat), latin1Byte);
}

TEST(TargetRules, NamedTargets) {
  EXPECT_EQ(nameTargetNamed("vfat"), TNameTarget::vfat);
  EXPECT_EQ(nameTargetNamed("posix"), TNameTarget::posix);
  // An unknown name gives no target instead of falling back to one of the two.
  EXPECT_EQ(nameTargetNamed("ntfs"), std::nullopt);
  const TTargetRules vfat = targetRulesFor(TNameTarget::vfat);
  EXPECT_TRUE(vfat.foldsCase);
  EXPECT_EQ(vfat.nameMax, 255);
}

TEST(TargetRules, APlainFolderTakesNamesAsTheyAre) {
  testing::TTempDir folder;
  const int fd = ::open(folder.path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  ASSERT_GE(fd, 0);
  const TTargetRules rules = targetRulesOf(fd);
  EXPECT_EQ(rules.target, TNameTarget::posix);
  // The limit is the one the file system reports for this folder, not a fixed number.
  EXPECT_EQ(rules.nameMax, ::fpathconf(fd, _PC_NAME_MAX));
  ::close(fd);
}

TEST(TargetRules, AFatImageIsVfatEvenThroughFuse) {
  testing::TFatImageMount stick;
  // Mounting an image may not be possible on the machine; the skip leaves the test before the path
  // is opened.
  if (!stick.mounted()) GTEST_SKIP() << stick.whyNot();
  const int fd = ::open(stick.path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  ASSERT_GE(fd, 0);
  const TTargetRules rules = targetRulesOf(fd);
  ::close(fd);
  EXPECT_EQ(rules.target, TNameTarget::vfat);
  EXPECT_TRUE(rules.foldsCase);
  EXPECT_EQ(rules.nameMax, 255);
}

}  // namespace
}  // namespace tunevine
