#include "core/order/text_collation.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <clocale>
#include <initializer_list>
#include <string>
#include <vector>

#include "core/order/case_folder.h"

namespace tunevine {
namespace {

int sign(int value) {
  return (value > 0) - (value < 0);
}

TEST(TextCollation, OrdersIgnoringCaseWithTheEmptyTextFirst) {
  struct Case {
    const char* a;
    const char* b;
    int expected;
  };
  const Case cases[] = {
      {"C:\\A.mp3", "c:\\a.MP3", 0},
      {"C:\\A.mp3", "C:\\b.mp3", -1},
      {"b", "A", 1},
      {"", "a", -1},
      {"", "", 0},
      {"a", "", 1},
      {"abc", "ABCD", -1},
      {"Zebra", "apple", 1},
      // Bytes that do not decode still order, and never equal a decoded character.
      {"\xff", "\xfe", 1},
      {"a\xff", "A\xff", 0},
      {"a\xff", "a", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.a) + " vs " + c.b);
    EXPECT_EQ(sign(compareIgnoringCase(c.a, c.b)), c.expected);
    EXPECT_EQ(sign(compareIgnoringCase(c.b, c.a)), -c.expected);
  }
}

TEST(TextCollation, FoldsCaseBeyondAsciiInAUtf8Locale) {
  const char* old = std::setlocale(LC_ALL, nullptr);
  const std::string saved = old ? old : "C";
  if (std::setlocale(LC_ALL, "C.UTF-8") == nullptr) GTEST_SKIP() << "no C.UTF-8 locale here";
  EXPECT_EQ(compareIgnoringCase("\xc3\x84rger", "\xc3\xa4RGER"), 0);  // Ärger, äRGER
  EXPECT_LT(compareIgnoringCase("\xc3\xa4", "\xc3\xb6"), 0);          // ä before ö
  std::setlocale(LC_ALL, saved.c_str());
}

// Sets a locale for one test and puts the old one back.
class LocaleScope {
 public:
  explicit LocaleScope(const char* name) {
    const char* old = std::setlocale(LC_ALL, nullptr);
    saved_ = old ? old : "C";
    ok_ = std::setlocale(LC_ALL, name) != nullptr;
  }
  ~LocaleScope() { std::setlocale(LC_ALL, saved_.c_str()); }
  bool ok() const { return ok_; }

 private:
  std::string saved_;
  bool ok_ = false;
};

// Each text and the next in rank order as the comparison orders them, equal ranks exactly
// for texts equal but for case, and ranks from 0 without gaps.
void expectRanksFollowTheComparison(const std::vector<std::string>& texts) {
  ASSERT_FALSE(texts.empty());
  const std::vector<std::string_view> views(texts.begin(), texts.end());
  const std::vector<std::uint32_t> ranks = collationRanks(views);
  std::vector<std::size_t> byRank(texts.size());
  for (std::size_t i = 0; i < byRank.size(); ++i) byRank[i] = i;
  std::sort(byRank.begin(), byRank.end(),
            [&](std::size_t a, std::size_t b) { return ranks[a] < ranks[b]; });
  EXPECT_EQ(ranks[byRank.front()], 0u);
  std::size_t failures = 0;
  for (std::size_t k = 1; k < byRank.size() && failures < 5; ++k) {
    const std::size_t a = byRank[k - 1];
    const std::size_t b = byRank[k];
    const bool tied = ranks[a] == ranks[b];
    if (!tied && ranks[b] != ranks[a] + 1) {
      ADD_FAILURE() << "a gap in the ranks after " << ::testing::PrintToString(texts[a]);
      ++failures;
    }
    if (sign(compareIgnoringCase(texts[a], texts[b])) != (tied ? 0 : -1)) {
      ADD_FAILURE() << "ranked apart from the comparison: " << ::testing::PrintToString(texts[a])
                    << " (" << ranks[a] << ") / " << ::testing::PrintToString(texts[b]) << " ("
                    << ranks[b] << ")";
      ++failures;
    }
  }
  EXPECT_GT(ranks[byRank.back()], 1000u);  // the fixture holds many distinct texts
}

// The batch forms (folded texts, ranks) must order exactly as the pairwise comparison does.
// Returns how many of the locales were there to try.
int expectBatchFormsAgreeInLocales(std::initializer_list<const char*> locales) {
  const std::vector<std::string> texts = {
      "", "a", "A", "b", "B", "Zebra", "apple", "10", "9", "_x", "x_", "x", "I", "i", "\xc3\xa4",
      "\xc3\x84", "\xc3\xb6", "e", "\xc3\xa9",
      "f",  // ä Ä ö e é f
      "\xff", "\xfe", "a\xff", "A\xff",
      "\xe2\x82",  // undecodable
      std::string("a\0b", 3), std::string("a\0c", 3), std::string("A\0B", 3), "a b", "ab",
      "\xe2\x82\xac", "$", "~", "\x7f",
      "\x01",  // € $ ~ DEL
      // Paths that differ across a folder's end.
      "/m/a b/c.mp3", "/m/ab/c.mp3", "/m/a/bc.mp3", "/M/A/BC.mp3", "/m/a-/b", "/m/a/-b", "/m/a/b",
      "/m/a", "/m/\xc3\xa9/e", "/m/e/\xc3\xa9", "/m/e/e", "/m/ch/c", "/m/c/hc",
      std::string("/m/a\0/b", 7), "//", "a/"};
  // Enough texts for the work to be shared out among threads, in every letter case.
  std::vector<std::string> many;
  for (int i = 0; i < 30000; ++i) {
    many.push_back((i % 3 ? "Track " : "track-") + std::to_string((i * 7919) % 40000) +
                   (i % 5 ? "" : " \xc3\xa9"));
    // Paths, many to a folder, and folders whose names run into their files' names.
    many.push_back("/music/" + std::string(i % 2 ? "Artist " : "artist") + std::to_string(i % 97) +
                   (i % 7 ? "/" : " /") + std::to_string(i % 13) +
                   (i % 11 ? " song.mp3" : "song.mp3"));
  }
  int tried = 0;
  for (const char* locale : locales) {
    const LocaleScope scope(locale);
    if (!scope.ok()) continue;
    ++tried;
    SCOPED_TRACE(locale);
    expectRanksFollowTheComparison(many);
    const std::vector<std::string_view> views(texts.begin(), texts.end());
    const std::vector<std::uint32_t> ranks = collationRanks(views);
    const TCaseFolder folder;
    for (std::size_t i = 0; i < texts.size(); ++i) {
      for (std::size_t j = 0; j < texts.size(); ++j) {
        const int expected = sign(compareIgnoringCase(texts[i], texts[j]));
        SCOPED_TRACE(::testing::PrintToString(texts[i]) + " vs " +
                     ::testing::PrintToString(texts[j]));
        EXPECT_EQ(sign(static_cast<int>(ranks[i]) - static_cast<int>(ranks[j])), expected);
        EXPECT_EQ(folder.folded(texts[i]) == folder.folded(texts[j]), expected == 0);
        if (collationIsCodePointOrder()) {
          EXPECT_EQ(sign(folder.folded(texts[i]).compare(folder.folded(texts[j]))), expected);
        }
      }
    }
  }
  return tried;
}

TEST(TextCollation, RanksAgreeWithThePairwiseComparisonInCodePointLocales) {
  EXPECT_GE(expectBatchFormsAgreeInLocales({"C", "C.UTF-8"}), 1);
}

// The build makes en_US.UTF-8 for this test where localedef can (see tests/CMakeLists.txt).
TEST(TextCollation, RanksAgreeWithThePairwiseComparisonInLocalesWithTheirOwnCollation) {
  if (expectBatchFormsAgreeInLocales({"en_US.UTF-8", "de_DE.UTF-8", "tr_TR.UTF-8"}) == 0) {
    GTEST_SKIP() << "no locale with a collation of its own here";
  }
}

// Paths as a long list holds them: folders many files share, names with digits, punctuation
// and spaces, a few letters of Latin-1 in UTF-8, the same path in other letter cases, and
// some listed twice.
std::vector<std::string> generatedPaths(std::size_t count) {
  std::uint32_t state = 12345;
  const auto next = [&state](std::size_t below) {
    state = state * 1664525u + 1013904223u;
    return (state >> 8) % static_cast<std::uint32_t>(below);
  };
  const std::vector<std::string> roots = {"/home/ana/Music", "/media/USB STICK", "/srv/m-1", "/"};
  const std::vector<std::string> pieces = {
      "a", "B", "ch", "Ll", "e", "Z", "o", "mp", "th", "x", "0", "1", "9", "42",
      " ", "-", "_",  ".",  ",", "'", "(", ")",  "&",  "!", "+", "~", "$", "#",
      "@", ";", "=",  "[",  "]", "{", "}", "^",  "`",  "|", "%", "*", "?", ":"};
  const std::vector<std::string> latin1 = {"\xc3\xa9", "\xc3\xa8", "\xc3\x84",
                                           "\xc3\xb6", "\xc3\xb1", "\xc3\xa7",
                                           "\xc3\x9f", "\xc3\x98", "\xc3\xa5"};
  const auto word = [&](bool foreign) {
    std::string text;
    const std::uint32_t length = 1 + next(6);
    for (std::uint32_t i = 0; i < length; ++i) text += pieces[next(pieces.size())];
    if (foreign) text.insert(next(text.size() + 1), latin1[next(latin1.size())]);
    return text;
  };
  std::vector<std::string> folders;
  for (int i = 0; i < 400; ++i) {
    folders.push_back(roots[next(roots.size())] + "/" + word(i % 23 == 0) + "/" + word(false));
  }
  std::vector<std::string> paths;
  while (paths.size() < count) {
    std::string path = folders[next(folders.size())] + "/" + std::to_string(next(30)) + " " +
                       word(next(40) == 0) + (next(2) ? ".mp3" : ".FLAC");
    if (next(10) == 0) {
      std::string other = path;
      for (char& c : other) c = static_cast<char>(next(2) ? std::toupper(c) : std::tolower(c));
      paths.push_back(other);
    }
    if (next(20) == 0) paths.push_back(path);
    paths.push_back(std::move(path));
  }
  return paths;
}

// A long list of paths (long enough for first-level keys from a table of the locale's weights,
// with a few paths the table does not know among them) in rank order.
// The reference is the comparison and not the order of the transformed texts: glibc's
// transform orders a few punctuation-heavy paths apart from its own wcscoll.
TEST(TextCollation, RanksOfManyPathsFollowTheComparisonInAnOwnCollation) {
  const LocaleScope scope("en_US.UTF-8");
  if (!scope.ok()) GTEST_SKIP() << "en_US.UTF-8 cannot be set here (no such locale made)";
  expectRanksFollowTheComparison(generatedPaths(60000));
}

// A list long enough for its folders' runs to be sorted in parts, one per core where there
// are several.
TEST(TextCollation, RanksOfALongListSortedInPartsFollowTheComparison) {
  const LocaleScope scope("en_US.UTF-8");
  if (!scope.ok()) GTEST_SKIP() << "en_US.UTF-8 cannot be set here (no such locale made)";
  expectRanksFollowTheComparison(generatedPaths(250000));
}

// Paths are ranked folder by folder; these are the shapes where a folder's paths fall among
// another's: a folder whose name runs on in another's ("Album" and "Album (bonus)"), files
// beside subfolders (the first level passes over the '/'), folders and names that weigh
// nothing at the first level, folders past the cap on a key's weights and names that take
// a key to it, texts with no folder, with a NUL, in the root, empty, and case variants.
TEST(TextCollation, RanksOfPathsWhoseFoldersInterleaveFollowTheComparison) {
  const LocaleScope scope("en_US.UTF-8");
  if (!scope.ok()) GTEST_SKIP() << "en_US.UTF-8 cannot be set here (no such locale made)";
  // Families of folders that fall among each other under /m, /n and /p; folders alone under
  // the other roots, some with keys alike (é is e at the first level; the long ones are cut at
  // the cap, so their names must not decide).
  const std::string longFolder = "/q/" + std::string(150, 'q') + "/" + std::string(20, 'r');
  const std::vector<std::string> folders = {"/m/Album",
                                            "/m/Album (bonus)",
                                            "/m/Album/CD 1",
                                            "/m/Album/CD1",
                                            "/m/albu m",
                                            "/m/ALBUM",
                                            "/n/-",
                                            "/n/-/(",
                                            "/p/a",
                                            "/p/a/b",
                                            "/p/ab",
                                            "/p/a-b",
                                            longFolder,
                                            longFolder + "s",
                                            "/w/" + std::string(120, 'w'),
                                            std::string("/s/x\0y", 6),
                                            "/t/\xc3\xa9t\xc3\xa9",
                                            "/t/ete",
                                            "/u/one",
                                            "/v/two",
                                            ""};
  const std::vector<std::string> names = {"1.mp3",
                                          "b.mp3",
                                          "CD 2.mp3",
                                          "-",
                                          "(1)",
                                          "Zz",
                                          std::string("a\0b", 3),
                                          "E",
                                          std::string(30, 'k')};
  // Few letters beyond ASCII (one folder's), or the list would be ranked another way.
  // No text here weighs nothing at the first level ("-", "/"): its empty key would begin every
  // other, and all paths would be ordered together (the test above has such texts).
  std::vector<std::string> texts = {"", "", "no folder", "NO FOLDER", "/root.mp3"};
  std::uint32_t state = 99;
  while (texts.size() < 30000) {
    state = state * 1664525u + 1013904223u;
    const std::string& folder = folders[(state >> 8) % folders.size()];
    const std::string& name = names[(state >> 16) % names.size()];
    // Half the names begin with letters, which fall among the other folders' names.
    std::string path = folder + "/" + ((state >> 3) % 2 ? std::to_string((state >> 20) % 40) : "") +
                       name + std::to_string((state >> 24) % 9);
    if ((state >> 4) % 7 == 0) {
      for (char& c : path) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    texts.push_back(std::move(path));
  }
  expectRanksFollowTheComparison(texts);
}

// A run of paths is sorted by the first sixteen bytes of their keys, and only paths alike in
// those get whole keys: names that share a long beginning, that end within those bytes or
// just past them, that turn to letters beyond ASCII late, that meet the cap on a key's weights
// (after a long folder), or that follow a long rest of their folder's key, each listed once
// or more in no order.
TEST(TextCollation, RanksOfNamesAlikeInTheirFirstBytesFollowTheComparison) {
  const LocaleScope scope("en_US.UTF-8");
  if (!scope.ok()) GTEST_SKIP() << "en_US.UTF-8 cannot be set here (no such locale made)";
  const std::vector<std::string> folders = {"/m/Album",
                                            "/m/Album (bonus disc two, remastered)",
                                            "/m/Album/CD1",
                                            "/t/\xc3\x84rtist",
                                            "/t/Artist",
                                            "/w/" + std::string(118, 'w'),
                                            "/c/" + std::string(126, 'c')};
  const std::vector<std::string> names = {"Artist Name - Album Title - 01 - Intro.mp3",
                                          "Artist Name - Album Title - 02 - Intro.mp3",
                                          "Artist Name - Album Title - 01 - intro.mp3",
                                          "Artist Name - Album Title - 01 - Intro.flac",
                                          "Artist Name - Album Title - 01 - Intr\xc3\xa9.mp3",
                                          "Artist Name - Album Title - 01 - Intre.mp3",
                                          "abcdefgh",
                                          "abcdefghi",
                                          "ABCDEFGH",
                                          "abcdefg-h",
                                          "abcdefgh-",
                                          "ab--",
                                          "--ab",
                                          "a.b.c.d.e.f.g.h.i",
                                          "Caf\xc3\xa9 au lait",
                                          "Cafe au lait",
                                          "a"};
  std::vector<std::string> paths;
  for (const std::string& folder : folders) {
    for (const std::string& name : names) {
      paths.push_back(folder + "/" + name);
      for (int number = 0; number < 12; ++number) {
        paths.push_back(folder + "/" + name + " " + std::to_string(number));
      }
    }
  }
  // Few letters beyond ASCII, or the list would be ranked another way.
  const auto ascii = [](const std::string& path) {
    return std::none_of(path.begin(), path.end(),
                        [](char c) { return static_cast<unsigned char>(c) >= 0x80; });
  };
  std::vector<std::string> texts;
  std::uint32_t state = 7;
  while (texts.size() < 30000) {
    state = state * 1664525u + 1013904223u;
    const std::string& path = paths[(state >> 8) % paths.size()];
    if (ascii(path) || (state >> 4) % 4 == 0) texts.push_back(path);
  }
  // Folders of two names alike in their first sixteen bytes, once each: one key begins the
  // other (just where a step of sixteen more bytes ends), they differ far on, or the cap cuts
  // them alike.
  const std::string capped = "/cap/" + std::string(110, 'c');
  for (int folder = 0; folder < 50; ++folder) {
    const std::string at = "/pair/" + std::to_string(folder) + "/";
    for (const char* name : {"abcdefghijklmnopq", "abcdefghijklmnop"}) {
      texts.push_back(at + "a/" + name);
    }
    for (const char* name : {"abcdefghijklmnopqrstuvwxyz-1", "abcdefghijklmnopqrstuvwxyz-2"}) {
      texts.push_back(at + "b/" + name);
    }
    for (const char* name : {"zyxwvutsrqponmlkjihgfedcba 1", "zyxwvutsrqponmlkjihgfedcba 2"}) {
      texts.push_back(capped + std::to_string(folder) + "/" + name);
    }
  }
  expectRanksFollowTheComparison(texts);
}

TEST(TextCollation, FoldedFormIsUtf8OfTheLowerCasedCodePoints) {
  const LocaleScope scope("C.UTF-8");
  if (!scope.ok()) GTEST_SKIP() << "no C.UTF-8 locale here";
  const TCaseFolder folder;
  EXPECT_EQ(folder.folded("AbC"), "abc");
  EXPECT_EQ(folder.folded("\xc3\x84RGER"), "\xc3\xa4rger");  // ÄRGER
  EXPECT_EQ(folder.folded("\xe2\x82\xac\xf0\x9f\x8e\xb5"), "\xe2\x82\xac\xf0\x9f\x8e\xb5");  // € 🎵
  EXPECT_EQ(folder.folded("\xff"), "\xed\xb3\xbf");  // stand-in U+DCFF
  EXPECT_EQ(folder.foldedWide("A\xff"), (std::wstring{L'a', static_cast<wchar_t>(0xDCFF)}));
}

}  // namespace
}  // namespace tunevine
