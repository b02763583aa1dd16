/*
 * Checks the sort and fix commands on playlists written by the two fixtures, comparing exit
 * status, printed rows, the summary or reason on the error stream, and the list written with -o.
 * The sort tests read only the file names out of the rows, since the order is what matters there;
 * the fix tests compare whole rows, since status and location change. Each fixture's rows are
 * chosen so that a wrong rule gives a visibly different result. Both commands share one helper for
 * words they must refuse.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "support/cli_run.h"
#include "support/temp_dir.h"

namespace tunevine::cli {
namespace {

using tunevine::testing::CliRun;
using tunevine::testing::runCli;
using tunevine::testing::TTempDir;

// The file names (second field) of the printed row lines, in order.
std::vector<std::string> namesIn(const std::string& out) {
  std::vector<std::string> names;
  std::istringstream lines(out);
  for (std::string line; std::getline(lines, line);) {
    const std::size_t tab = line.find('\t');
    // Takes what lies between the first two tabs. For "rsUntouched\tb.mp3\t9" the tabs are at 11
    // and 17, so 17 - 11 - 1 = 5 characters are taken from position 12. A line without a tab comes
    // back whole, because npos + 1 wraps round to 0.
    names.push_back(line.substr(tab + 1, line.find('\t', tab + 1) - tab - 1));
  }
  return names;
}

// Runs each word list and wants the usage status, the usage text among the errors and no rows. No
// word list may be empty, because the last word labels a failed check through back().
void expectUsageErrors(const std::vector<std::vector<std::string>>& cases,
                       const std::string& usage) {
  for (const auto& args : cases) {
    const CliRun run = runCli(args);
    EXPECT_EQ(run.status, kExitUsage) << args.back();
    EXPECT_NE(run.err.find(usage), std::string::npos) << args.back();
    EXPECT_EQ(run.out, "");
  }
}

// Four rows whose values set traps for the sort: Alpha and alpha differ only in case, the lengths
// 10, 9 and 100 would come out as 10, 100, 9 if compared as text, and one row has no length.
class SortCommandTest : public ::testing::Test {
 protected:
  SortCommandTest() {
    testing::writeFile(list_,
                       "#EXTM3U\r\n"
                       "#EXTINF:10,beta - One\r\n/m/a.mp3\r\n"
                       "#EXTINF:9,Alpha - Two\r\n/m/b.mp3\r\n"
                       "#EXTINF:,alpha - Three\r\n/m/c.mp3\r\n"
                       "#EXTINF:100,Gamma - Four\r\n/m/d.mp3\r\n");
  }
  // dir_ must stay above list_: members are initialised in the order of declaration, and list_
  // asks dir_ for its path.
  TTempDir dir_;
  const std::string list_ = dir_.file("list.m3u");
};

TEST_F(SortCommandTest, PrintsTheRowsInTheOrderOfTheKeys) {
  struct TCase {
    std::vector<std::string> keys;
    std::vector<std::string> expected;
  };
  // Key names are taken in any case. Artists compare without case, so b.mp3 and c.mp3 tie and keep
  // their list order, even under desc. A second key breaks that tie: "Two" comes before "Three"
  // only with title:desc. Lengths compare as numbers, and the row without one stays last in both
  // directions. In the last case the statuses tie, so location decides alone.
  const TCase cases[] = {
      {{"--by", "artist"}, {"b.mp3", "c.mp3", "a.mp3", "d.mp3"}},
      {{"--by", "ARTIST:desc"}, {"d.mp3", "a.mp3", "b.mp3", "c.mp3"}},
      {{"--by", "artist", "--by", "title:desc"}, {"b.mp3", "c.mp3", "a.mp3", "d.mp3"}},
      {{"--by", "artist", "--by", "title"}, {"c.mp3", "b.mp3", "a.mp3", "d.mp3"}},
      {{"--by", "Length"}, {"b.mp3", "a.mp3", "d.mp3", "c.mp3"}},
      {{"--by", "length:desc"}, {"d.mp3", "a.mp3", "b.mp3", "c.mp3"}},
      {{"--by", "status", "--by", "location:desc"}, {"d.mp3", "c.mp3", "b.mp3", "a.mp3"}},
  };
  for (const TCase& c : cases) {
    std::vector<std::string> args = {"sort", list_};
    // The keys follow the list name in their given order, and that order sets which key counts
    // first.
    args.insert(args.end(), c.keys.begin(), c.keys.end());
    const CliRun run = runCli(args);
    EXPECT_EQ(run.status, kExitOk) << run.err;
    EXPECT_EQ(namesIn(run.out), c.expected) << c.keys[1];
    EXPECT_EQ(run.err, "");
  }
}

TEST_F(SortCommandTest, WritesTheSortedRowsOnRequest) {
  const CliRun run = runCli({"sort", list_, "--by", "title", "-o", dir_.file("out.m3u")});
  EXPECT_EQ(run.status, kExitOk);
  // The titles sort as Four, One, Three, Two. Each row takes its own length and artist along, and
  // the blank length stays blank.
  EXPECT_EQ(testing::readFile(dir_.file("out.m3u")),
            "#EXTM3U\r\n"
            "#EXTINF:100,Gamma - Four\r\n/m/d.mp3\r\n"
            "#EXTINF:10,beta - One\r\n/m/a.mp3\r\n"
            "#EXTINF:,alpha - Three\r\n/m/c.mp3\r\n"
            "#EXTINF:9,Alpha - Two\r\n/m/b.mp3\r\n");
}

TEST_F(SortCommandTest, UnreadableListIsAFailureAndBadWordsAreUsageErrors) {
  const CliRun missing = runCli({"sort", dir_.file("missing.m3u"), "--by", "name"});
  EXPECT_EQ(missing.status, kExitFailure);
  EXPECT_EQ(missing.err, "File I/O error.\nCannot open file \"" + dir_.file("missing.m3u") +
                             "\". No such file or directory\n");
  EXPECT_EQ(missing.out, "");

  // In order: no key, no list, an unknown key, a misspelt one, an unknown direction, --by without
  // a value, two lists, and an unknown option.
  expectUsageErrors({{"sort", list_},
                     {"sort", "--by", "name"},
                     {"sort", list_, "--by", "colour"},
                     {"sort", list_, "--by", "lenght"},
                     {"sort", list_, "--by", "name:down"},
                     {"sort", list_, "--by"},
                     {"sort", list_, list_, "--by", "name"},
                     {"sort", list_, "--by", "name", "--fast"}},
                    "usage: tunevine-cli sort");
  // The message quotes only the key name, without the direction that followed the colon.
  const CliRun unknown = runCli({"sort", list_, "--by", "colour:desc"});
  EXPECT_NE(unknown.err.find("\"colour\""), std::string::npos) << unknown.err;
}

// One row for each outcome of a fix. 01.mp3 has two candidates under new/, of which the one in
// Band/Album shares more of the old path; two.mp3 matches Two.MP3 only if case is ignored;
// three.mp3 has no candidate. kept.mp3 is still where the list says, so its namesake in new/x must
// not draw the row away.
class FixCommandTest : public ::testing::Test {
 protected:
  FixCommandTest() {
    for (const char* folder :
         {"new", "new/Band", "new/Band/Album", "new/Other", "new/Other/Album", "new/x", "here"}) {
      testing::makeFolder(dir_.file(folder));
    }
    for (const char* file : {"new/Band/Album/01.mp3", "new/Other/Album/01.mp3", "new/x/Two.MP3",
                             "new/x/kept.mp3", "here/kept.mp3"}) {
      testing::writeFile(dir_.file(file), "x");
    }
    testing::writeFile(list_,
                       "#EXTM3U\r\n"
                       "#EXTINF:1,A - B\r\n/old/Band/Album/01.mp3\r\n"
                       "#EXTINF:2,C - D\r\n/old/two.mp3\r\n"
                       "#EXTINF:3,E - F\r\n/old/three.mp3\r\n"
                       "#EXTINF:4,G - H\r\n" +
                           dir_.file("here/kept.mp3") + "\r\n");
  }
  TTempDir dir_;
  const std::string list_ = dir_.file("list.m3u");
};

TEST_F(FixCommandTest, RelinksMissingRowsToTheirBestCandidatesAndCountsThem) {
  const CliRun run =
      runCli({"fix", list_, "--search", dir_.file("new"), "-o", dir_.file("out.m3u")});
  EXPECT_EQ(run.status, kExitOk) << run.err;
  const std::string band = dir_.file("new/Band/Album/01.mp3");
  const std::string two = dir_.file("new/x/Two.MP3");
  const std::string kept = dir_.file("here/kept.mp3");
  // A relinked row takes both its location and its shown name from the file found, hence Two.MP3.
  // The row without a candidate keeps its old path and is marked rsDeleted.
  EXPECT_EQ(run.out, "rsUntouched\t01.mp3\t1\tA\tB\t\t\t\t\t\t" + band + "\n" +
                         "rsUntouched\tTwo.MP3\t2\tC\tD\t\t\t\t\t\t" + two + "\n" +
                         "rsDeleted\tthree.mp3\t3\tE\tF\t\t\t\t\t\t/old/three.mp3\n" +
                         "rsUntouched\tkept.mp3\t4\tG\tH\t\t\t\t\t\t" + kept + "\n");
  // 01.mp3 counts twice, as relinked and as having several candidates. kept.mp3 was never missing
  // and counts nowhere.
  EXPECT_EQ(run.err, "2 relinked, 1 still missing, 1 had more than one candidate\n");
  EXPECT_EQ(testing::readFile(dir_.file("out.m3u")),
            "#EXTM3U\r\n#EXTINF:1,A - B\r\n" + band + "\r\n#EXTINF:2,C - D\r\n" + two +
                "\r\n#EXTINF:3,E - F\r\n/old/three.mp3\r\n#EXTINF:4,G - H\r\n" + kept + "\r\n");
}

TEST_F(FixCommandTest, SameNamedFilesThatShareAsMuchOfTheOldPathAreLeftToTheUser) {
  // Both 01.mp3 files end in "Album/": neither is more likely the row's than the other.
  testing::writeFile(list_, "#EXTM3U\r\n#EXTINF:1,A - B\r\n/old/Album/01.mp3\r\n");
  const CliRun run = runCli({"fix", list_, "--search", dir_.file("new")});
  EXPECT_EQ(run.status, kExitOk) << run.err;
  EXPECT_EQ(run.out, "rsDeleted\t01.mp3\t1\tA\tB\t\t\t\t\t\t/old/Album/01.mp3\n");
  // The single row is counted in three places: still missing, several candidates and no clear
  // best. The last part is printed only when there is such a row, as the summaries of the other
  // tests show.
  EXPECT_EQ(run.err,
            "0 relinked, 1 still missing, 1 had more than one candidate, left without a clear "
            "best: 1\n");
}

TEST_F(FixCommandTest, NothingFoundIsNoErrorButAnUnreadableListOrFolderIs) {
  // The folder here/ holds only kept.mp3, so the three missing rows find nothing, and that still
  // ends with kExitOk.
  const CliRun none = runCli({"fix", list_, "--search", dir_.file("here")});
  EXPECT_EQ(none.status, kExitOk);
  EXPECT_EQ(none.err, "0 relinked, 3 still missing, 0 had more than one candidate\n");

  const CliRun noList = runCli({"fix", dir_.file("missing.m3u"), "--search", dir_.file("new")});
  EXPECT_EQ(noList.status, kExitFailure);
  EXPECT_EQ(noList.err, "File I/O error.\nCannot open file \"" + dir_.file("missing.m3u") +
                            "\". No such file or directory\n");

  // One search folder that cannot be opened fails the whole run, although the other is good, and
  // no rows are printed.
  const CliRun noFolder =
      runCli({"fix", list_, "--search", dir_.file("new"), "--search", dir_.file("gone")});
  EXPECT_EQ(noFolder.status, kExitFailure);
  EXPECT_EQ(noFolder.err,
            "Cannot open folder \"" + dir_.file("gone") + "\". No such file or directory\n");
  EXPECT_EQ(noFolder.out, "");

  expectUsageErrors({{"fix", list_},
                     {"fix", "--search", dir_.file("new")},
                     {"fix", list_, "--search"},
                     {"fix", list_, list_, "--search", dir_.file("new")},
                     {"fix", list_, "--search", dir_.file("new"), "--guess"}},
                    "usage: tunevine-cli fix");
}

// A folder below the search folder differs from the search folder itself: when it cannot be read
// it is reported and counted, while the search goes on and relinks the same two rows.
TEST_F(FixCommandTest, FoldersThatMayNotBeReadAreNamedAndCountedButStopNothing) {
  testing::makeFolder(dir_.file("new/locked"));
  ASSERT_EQ(::chmod(dir_.file("new/locked").c_str(), 0), 0);
  const std::string list = list_;
  const std::string search = dir_.file("new");
  // The outcome is kept in ok so that the folder gets its rights back before the check.
  const bool ok = testing::runUnprivileged([&] {
    const CliRun run = runCli({"fix", list, "--search", search});
    const std::string expected = "Cannot read folder \"" + search +
                                 "/locked\". Permission denied\n"
                                 "2 relinked, 1 still missing, 1 had more than one candidate, "
                                 "unreadable folders: 1\n";
    // Only a bool leaves this function, so the text that differs is printed here to explain a
    // failure.
    if (run.err != expected) std::cerr << run.err;
    return run.status == kExitOk && run.err == expected;
  });
  ::chmod(dir_.file("new/locked").c_str(), 0755);
  EXPECT_TRUE(ok);
}

}  // namespace
}  // namespace tunevine::cli
