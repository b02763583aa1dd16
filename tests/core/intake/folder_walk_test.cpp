/*
 * Checks what scanfolder adds to a TDocument in historic mode: which entries become rows, in what
 * order, and with which texts and status. A test builds a small tree in the fixture's fresh
 * folder, walks it, and compares the rows with expectations written by hand or, for the order,
 * gathered through the standard library. The system may list a folder in any order, so where
 * several files are expected by name they are compared as sets or looked up by caption. The hooks
 * and the returned TScanResult are checked against the same rows.
 */
#include "core/intake/folder_walk.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "core/app/system_error.h"
#include "folder_walk_fixture.h"
#include "support/track_edits.h"

namespace tunevine {
namespace {

namespace fs = std::filesystem;
using testing::FolderWalkTest;
using testing::locationsOf;
using testing::makeFolder;
using testing::writeFile;

// A set loses both order and repeats, so a test that must notice a row added twice has to check
// rows.count() as well.
std::set<std::string> captionsOf(const TDocument& rows) {
  std::set<std::string> captions;
  for (const TTrack& row : rows.tracks()) captions.emplace(row.fileName());
  return captions;
}

// What a depth-first walk in the system's listing order must give, read independently
// through the standard library's folder iterator (which lists in the same order).
void expectedWalk(const fs::path& folder, std::vector<std::string>& out) {
  // The recursion happens inside the loop, so a subfolder's files land between the files listed
  // before and after it, not behind them all.
  for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
    const std::string name = entry.path().filename().string();
    const auto dot = name.rfind('.');
    // The extension runs from the last dot and includes it: "two.dots.wma" gives ".wma" and
    // "song.mp3.bak" gives ".bak". A name that is nothing but ".mp3" counts as an extension here,
    // whereas fs::path::extension() would give an empty one.
    const std::string extension = dot == std::string::npos ? "" : name.substr(dot);
    if (entry.is_directory()) {
      // For a folder the extension matters only when it is ".zip"; an audio extension neither
      // makes it a row nor keeps the walk out.
      if (extension != ".zip") expectedWalk(entry.path(), out);
    } else if (extension == ".mp3" || extension == ".wma" || extension == ".wav") {
      out.push_back(entry.path().string());
    }
  }
}

TEST_F(FolderWalkTest, WalksDepthFirstInListingOrderWithSubfoldersWhereTheyAreMet) {
  for (const char* name : {"f1.mp3", "f2.wav", "f3.wma", "f4.txt", "f5.mp3"}) {
    writeFile(file(name), "x");
  }
  for (const char* folder : {"d1", "d2", "d2/e1", "d3"}) makeFolder(file(folder));
  for (const char* name : {"d1/g1.mp3", "d1/g2.mp3", "d2/h1.wav", "d2/e1/i1.mp3", "d3/j.mp3"}) {
    writeFile(file(name), "x");
  }

  TDocument rows;
  const TScanResult result = scanfolder(root(), rows, TRulesMode::historic);

  std::vector<std::string> expected;
  expectedWalk(root(), expected);
  // Four of the five top files (f4.txt is left out) and five in the subfolders. The fixed number
  // keeps the comparison below from passing with two empty lists.
  EXPECT_EQ(expected.size(), 9u);
  EXPECT_EQ(locationsOf(rows), expected);
  EXPECT_EQ(result.filesAdded, 9u);
  // The chosen folder counts too: itself, d1, d2, d2/e1 and d3.
  EXPECT_EQ(result.foldersEntered, 5u);
  EXPECT_FALSE(result.stopped);
}

TEST_F(FolderWalkTest, TakesOnlyTheThreeAudioExtensionsCaseForCase) {
  struct TCase {
    const char* name;
    bool added;
  };
  // The near misses each break one rule: another case ("B.WAV"), no dot ("mp3"), a space after the
  // extension ("g.mp3 "), one letter too many or too few, and an audio extension that is not the
  // last.
  const TCase cases[] = {
      {"a.mp3", true},        {"B.WAV", false}, {"c.wma", true},        {"d.ogg", false},
      {"e.wav", true},        {"f.Mp3", false}, {"noextension", false}, {"song.mp3.bak", false},
      {"two.dots.wma", true}, {"mp3", false},   {"g.mp3 ", false},      {"h.zip", false},
      {".mp3", true},         {"i.mp", false},  {"j.mp3x", false},      {"k.", false},
  };
  std::set<std::string> expected;
  for (const TCase& c : cases) {
    writeFile(file(c.name), "x");
    if (c.added) expected.insert(c.name);
  }
  TDocument rows;
  scanfolder(root(), rows, TRulesMode::historic);
  EXPECT_EQ(captionsOf(rows), expected);
}

TEST_F(FolderWalkTest, ZipFoldersAreSkippedAndOtherFoldersEnteredWhateverTheirName) {
  struct TCase {
    const char* folder;
    bool entered;
  };
  // Only an extension of exactly ".zip" keeps the walk out. "Archive.ZIP" differs in case, "zip"
  // has no dot, and "x.zip.d" ends in ".d", so these are entered.
  const TCase cases[] = {
      {"archive.zip", false}, {".zip", false},   {"Archive.ZIP", true}, {"album.mp3", true},
      {"zip", true},          {"x.zip.d", true}, {"songs.wav", true},   {".hidden", true},
  };
  std::set<std::string> expected;
  for (const TCase& c : cases) {
    makeFolder(file(c.folder));
    // The file inside has the same name in each folder, so the check below must go by location;
    // captions would all be equal.
    writeFile(file(std::string(c.folder) + "/inside.mp3"), "x");
    if (c.entered) expected.insert(file(std::string(c.folder) + "/inside.mp3"));
  }
  TDocument rows;
  scanfolder(root(), rows, TRulesMode::historic);
  const std::vector<std::string> locations = locationsOf(rows);
  EXPECT_EQ(std::set<std::string>(locations.begin(), locations.end()), expected);
  EXPECT_EQ(locations.size(), expected.size());  // a folder named *.mp3 is no row itself
}

TEST_F(FolderWalkTest, RowCarriesNameTagColumnsAndJoinedPath) {
  makeFolder(file("sub"));
  // The 300 bytes in front make sure the tag is taken from the end of the file: a read from its
  // start would find only the letter a.
  writeFile(
      file("sub/tagged.mp3"),
      std::string(300, 'a') + testing::tagBlock("Title", "Artist", "Album", "1999", "Note", 17));
  // A file too short for a whole tag block still gives a row. Its three bytes stand where "TAG"
  // would, the other texts stay empty, and the genre reads as number 0, "Blues". The empty file
  // differs only in having no id.
  writeFile(file("sub/short.wav"), "ABC");
  writeFile(file("sub/empty.wma"), "");

  TDocument rows;
  scanfolder(root(), rows, TRulesMode::historic);
  ASSERT_EQ(rows.count(), 3u);

  struct TExpected {
    const char* caption;
    TFieldTexts texts;
  };
  const std::string tagged = file("sub/tagged.mp3");
  const std::string shortFile = file("sub/short.wav");
  const std::string empty = file("sub/empty.wma");
  const TExpected expected[] = {
      {"tagged.mp3",
       {{"tagged.mp3", "", "Artist", "Title", "TAG", "Album", "1999", "Note", "Rock", tagged}}},
      {"short.wav", {{"short.wav", "", "", "", "ABC", "", "", "", "Blues", shortFile}}},
      {"empty.wma", {{"empty.wma", "", "", "", "", "", "", "", "Blues", empty}}},
  };
  for (const TExpected& e : expected) {
    // The rows come in listing order, which the test cannot know, so each is found by its caption.
    // The ASSERT after it must come before the iterator is used.
    const auto row = std::find_if(rows.tracks().begin(), rows.tracks().end(),
                                  [&](const TTrack& r) { return r.fileName() == e.caption; });
    ASSERT_NE(row, rows.tracks().end()) << e.caption;
    EXPECT_EQ(row->texts(), e.texts) << e.caption;
    EXPECT_EQ(row->status(), rsUntouched) << e.caption;
    EXPECT_FALSE(row->selected() || row->checked() || row->removed()) << e.caption;
  }
}

TEST_F(FolderWalkTest, HiddenEntriesAreListedAndEntered) {
  makeFolder(file(".config"));
  writeFile(file(".secret.mp3"), "x");
  writeFile(file(".config/inner.wav"), "x");
  TDocument rows;
  scanfolder(root(), rows, TRulesMode::historic);
  EXPECT_EQ(captionsOf(rows), (std::set<std::string>{".secret.mp3", "inner.wav"}));
}

TEST_F(FolderWalkTest, ChainOfSingleFoldersIsFollowedToItsDeepestFolder) {
  makeFolder(file("a/b/c/d/e"));
  writeFile(file("a/b/c/d/e/deep.mp3"), "x");
  TDocument rows;
  const TScanResult result = scanfolder(root(), rows, TRulesMode::historic);
  EXPECT_EQ(locationsOf(rows), std::vector<std::string>{file("a/b/c/d/e/deep.mp3")});
  // The five folders a to e and the chosen one, although only the last holds a file.
  EXPECT_EQ(result.foldersEntered, 6u);
}

TEST_F(FolderWalkTest, LinkCycleEndsAndLinkedFolderIsWalkedUnderItsOwnName) {
  // a/up leads back to the chosen folder and b/link to a: the first is on the way down and
  // is passed over; the second is walked, and the walk comes back up into b by name, where
  // b's own file must still be found and read.
  makeFolder(file("a"));
  makeFolder(file("b"));
  writeFile(file("a/x.mp3"), testing::tagBlock("in a", "", "", "", "", 1));
  writeFile(file("b/y.mp3"), testing::tagBlock("in b", "", "", "", "", 2));
  // A relative link target is resolved from the folder the link lies in, so ".." in a means the
  // chosen folder and "../a" in b means a.
  fs::create_directory_symlink("..", file("a/up"));
  fs::create_directory_symlink("../a", file("b/link"));

  TDocument rows;
  scanfolder(root(), rows, TRulesMode::historic);

  std::set<std::string> seen;
  for (const TTrack& row : rows.tracks()) {
    // Location and title are joined because the titles differ by folder: a file opened in the
    // wrong folder would show the right path with the wrong title.
    seen.insert(std::string(row.location()) + " " + std::string(row.field(TField::title)));
    EXPECT_EQ(row.status(), rsUntouched) << row.location();
  }
  EXPECT_EQ(seen, (std::set<std::string>{file("a/x.mp3") + " in a", file("b/link/x.mp3") + " in a",
                                         file("b/y.mp3") + " in b"}));
  // The set above would hide a file walked twice under one path; the count does not.
  EXPECT_EQ(rows.count(), 3u);
}

TEST_F(FolderWalkTest, LinkToTheChosenFolderItselfIsNotEntered) {
  // The target "." is the folder that holds the link. If it were entered, self/a.mp3 would appear
  // as a second row.
  fs::create_directory_symlink(".", file("self"));
  writeFile(file("a.mp3"), "x");
  TDocument rows;
  scanfolder(root(), rows, TRulesMode::historic);
  EXPECT_EQ(locationsOf(rows), std::vector<std::string>{file("a.mp3")});
}

TEST_F(FolderWalkTest, DanglingLinkWithAudioNameIsANotFoundRow) {
  fs::create_symlink(file("gone.mp3"), file("x.mp3"));
  // This link leads nowhere as well, but its name has no audio extension, so it gives no row at
  // all.
  fs::create_symlink(file("gone"), file("plain"));
  writeFile(file("real.mp3"), testing::tagBlock("Real", "", "", "", "", 0));
  // A link to an existing file is read through to its target, yet keeps its own name and is chosen
  // by its own extension: alias.wav carries the title of real.mp3.
  fs::create_symlink(file("real.mp3"), file("alias.wav"));

  TDocument rows;
  scanfolder(root(), rows, TRulesMode::historic);
  ASSERT_EQ(captionsOf(rows), (std::set<std::string>{"x.mp3", "real.mp3", "alias.wav"}));
  for (const TTrack& row : rows.tracks()) {
    if (row.fileName() == "x.mp3") {
      EXPECT_EQ(row.status(), rsNotFound);
      EXPECT_EQ(row.field(TField::title), "");
      // "Unknown" tells a file that could not be read from one that was read and is empty, whose
      // genre is "Blues".
      EXPECT_EQ(row.field(TField::genre), "Unknown");
    } else {
      EXPECT_EQ(row.status(), rsUntouched) << row.fileName();
      EXPECT_EQ(row.field(TField::title), "Real") << row.fileName();
    }
  }
}

TEST_F(FolderWalkTest, OtherKindsOfEntryWithAudioNamesAreNotFoundRows) {
  // A named pipe without a writer blocks whoever opens it for reading in the usual way, so a walk
  // that tried to read this entry could hang the test instead of failing it.
  ASSERT_EQ(::mkfifo(file("pipe.mp3").c_str(), 0644), 0);
  TDocument rows;
  scanfolder(root(), rows, TRulesMode::historic);
  ASSERT_EQ(rows.count(), 1u);
  EXPECT_EQ(rows.track(0).status(), rsNotFound);
  EXPECT_EQ(rows.track(0).field(TField::genre), "Unknown");
}

// The current folder is the user's (and a removable drive walked must stay free to be
// unmounted): the walk never moves it, however the chosen folder is named.
TEST_F(FolderWalkTest, NeverMovesTheCurrentFolderHoweverTheChosenFolderIsNamed) {
  makeFolder(file("music/sub"));
  writeFile(file("music/sub/a.mp3"), "x");
  const std::string parent = root();
  struct TCase {
    std::string chosen;
    std::string from;  // the current folder the walk starts in
  };
  // The six pairs name the music folder or its subfolder with a trailing slash, with doubled
  // slashes and "..", or relative to the folder the walk starts in. All must give the same full,
  // tidy location.
  const TCase cases[] = {
      {file("music"), "/"}, {file("music") + "/", "/"}, {file("music") + "//sub/..", "/"},
      {"music", parent},    {"./music/.", parent},      {"sub", file("music")},
  };
  for (const TCase& c : cases) {
    ASSERT_EQ(::chdir(c.from.c_str()), 0);
    TDocument rows;
    scanfolder(c.chosen, rows, TRulesMode::historic);
    EXPECT_EQ(locationsOf(rows), std::vector<std::string>{file("music/sub/a.mp3")}) << c.chosen;
    EXPECT_EQ(testing::currentFolder(), c.from) << c.chosen;
  }
}

TEST_F(FolderWalkTest, EmptyFolderAddsNothing) {
  makeFolder(file("empty"));
  TDocument rows;
  const TScanResult result = scanfolder(file("empty"), rows, TRulesMode::historic);
  EXPECT_TRUE(rows.empty());
  // A folder counts as entered even when nothing in it is taken.
  EXPECT_EQ(result.foldersEntered, 1u);
}

TEST_F(FolderWalkTest, WalkingTwiceAddsEveryFileTwiceAfterTheRowsBefore) {
  writeFile(file("a.mp3"), "x");
  writeFile(file("b.wav"), "x");
  TDocument rows;
  // This row differs from a freshly walked one in its status and, after the next line, its check
  // mark, so a walk that rebuilt or reset earlier rows would be noticed.
  rows.append(TTrack(TFieldTexts{{"old", "", "", "", "", "", "", "", "", "/old"}}, rsMoved));
  testing::changeTrack(rows, 0, [](TTrack& row) { row.setChecked(true); });
  scanfolder(root(), rows, TRulesMode::historic);
  scanfolder(root(), rows, TRulesMode::historic);
  ASSERT_EQ(rows.count(), 5u);
  EXPECT_EQ(rows.track(0).fileName(), "old");
  EXPECT_TRUE(rows.track(0).checked());
  EXPECT_EQ(rows.track(0).status(), rsMoved);
  const std::vector<std::string> all = locationsOf(rows);
  // Rows 1 and 2 come from the first walk, 3 and 4 from the second. They are compared with each
  // other, as the listing order of the two files is not known but stays the same while the folder
  // is unchanged.
  EXPECT_EQ(std::vector<std::string>(all.begin() + 1, all.begin() + 3),
            std::vector<std::string>(all.begin() + 3, all.end()));
}

TEST_F(FolderWalkTest, ReportsEachFolderAndRowAsItGoes) {
  makeFolder(file("d1"));
  makeFolder(file("d2"));
  writeFile(file("a.mp3"), "x");
  writeFile(file("d1/b.mp3"), "x");
  writeFile(file("d2/c.mp3"), "x");

  std::vector<std::pair<std::size_t, std::size_t>> reports;
  TScanHooks hooks;
  hooks.progress = [&](const TScanProgress& progress) {
    EXPECT_FALSE(progress.folder.empty());
    reports.emplace_back(progress.foldersEntered, progress.filesAdded);
  };
  TDocument rows;
  const TScanResult result = scanfolder(root(), rows, TRulesMode::historic, hooks);

  ASSERT_EQ(reports.size(), 6u);  // three folders entered, three rows
  std::pair<std::size_t, std::size_t> before{0, 0};
  // Starting from 0 and 0, six steps of one each lead to three folders and three rows. A report
  // that was skipped or sent twice would give a step of 2 or 0.
  for (const auto& report : reports) {
    // Each report is one step further: one more folder or one more row, never both.
    EXPECT_EQ((report.first - before.first) + (report.second - before.second), 1u);
    before = report;
  }
  // The last report already holds the final totals, so a display fed only by the hook ends on the
  // right numbers.
  EXPECT_EQ(reports.back(), std::make_pair(result.foldersEntered, result.filesAdded));
  EXPECT_EQ(result.filesAdded, rows.count());
}

TEST_F(FolderWalkTest, StopRequestEndsTheWalkKeepingRowsAndLeavingForTheParent) {
  makeFolder(file("d"));
  for (const char* name : {"a.mp3", "b.mp3", "d/c.mp3", "d/e.mp3"}) writeFile(file(name), "x");
  // With 0 the request stands from the outset and no row may be added; 3 stops one file short of
  // the four.
  for (std::size_t stopAfter : {0u, 1u, 3u}) {
    TScanHooks hooks;
    TDocument rows;
    // The hook looks at the document while it is being filled. The exact count below therefore
    // holds only if the walk asks again between one row and the next.
    hooks.stopRequested = [&] { return rows.count() >= stopAfter; };
    const TScanResult result = scanfolder(root(), rows, TRulesMode::historic, hooks);
    EXPECT_TRUE(result.stopped);
    EXPECT_EQ(rows.count(), stopAfter);
  }
  TScanHooks never;
  // Having a hook is not the same as being stopped: one that answers false must let the walk
  // finish with all four rows.
  never.stopRequested = [] { return false; };
  TDocument rows;
  EXPECT_FALSE(scanfolder(root(), rows, TRulesMode::historic, never).stopped);
  EXPECT_EQ(rows.count(), 4u);
}

}  // namespace
}  // namespace tunevine
