/*
 * Checks how rows whose files are gone get new Locations, from the search to the applied choice.
 * Rows go into a TDocument, findMissingRows or the test itself gives their indexes,
 * matchMissingRows ranks the indexed files for each, and proposeFolderPrefix derives an old and a
 * new folder from those matches. buildRelinkPreview delivers both, bestCandidateChoices and
 * TRelinkReview pick from them, and applyRelinks writes choices into the rows. Row indexes tie the
 * steps together, with the old Location as a check at the end. Ranking by path runs on made-up
 * indexes; where tags or a file's presence count, real files stand in a temporary folder.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/intake/relink_match.h"
#include "core/intake/relink_prefix.h"
#include "core/intake/relink_preview.h"
#include "core/intake/relink_review.h"
#include "support/tag_block.h"
#include "support/temp_dir.h"
#include "support/track_edits.h"

namespace tunevine {
namespace {

using testing::makeFolder;
using testing::tagBlock;
using testing::TTempDir;
using testing::writeFile;

// The default status marks the row's file as gone, so a test that only needs a missing row gives
// just its Location.
TTrack rowAt(const std::string& location, TRowStatus status = rsDeleted,
             std::string_view artist = {}, std::string_view title = {}) {
  TFieldTexts items{};
  items[TField::artist] = artist;
  items[TField::title] = title;
  items[TField::location] = location;
  // The name is what follows the last "/": "/old/Band/" gives an empty one. Without a "/", npos +
  // 1 wraps to 0 and the whole Location is the name.
  return TTrack(testing::named(location.substr(location.rfind('/') + 1), items), status);
}

// An index of made-up paths: nothing on the disk.
TFileIndex indexOf(const std::vector<std::string>& paths) {
  TFileIndex index;
  for (const std::string& path : paths) {
    // Each path needs a "/": without one, both substr calls would give the whole path, as folder
    // and as name.
    const std::size_t slash = path.rfind('/');
    index.addFile(index.addFolder(path.substr(0, slash)), std::string_view(path).substr(slash + 1));
  }
  // Comes after the last addFile and before the index is handed to a match.
  index.finish();
  return index;
}

// Keeps the candidates' order, so comparing the result checks the ranking and not just which files
// were found.
std::vector<std::string> locationsOf(const TRelinkMatch& match) {
  std::vector<std::string> locations;
  for (const TRelinkCandidate& candidate : match.candidates)
    locations.push_back(candidate.location);
  return locations;
}

TEST(RelinkMatch, CandidatesByTrailingFoldersThenName) {
  const TFileIndex index = indexOf({
      "/new/x/01.mp3",
      "/new/Other/Album/01.mp3",
      "/new/Band/Album/01.mp3",
      "/new/band/ALBUM/01.MP3",
      "/new/Band/Album/Song.MP3",
      "/new/z/02.mp3",
      "/new/a/02.mp3",
      "/new/Band/b.mp3",
  });
  struct TCase {
    const char* what;
    std::string oldLocation;
    std::vector<std::string> expected;
  };
  // For "/old/Band/Album/01.mp3" the four files share 2, 2, 1 and 0 trailing folders.
  // "/new/band/ALBUM/01.MP3" therefore stands before "/new/Other/Album/01.mp3", although only the
  // latter has the exact name: spelling decides just between equal folder counts.
  const TCase cases[] = {
      {"more shared trailing folders first; among those exact names first; then by path",
       "/old/Band/Album/01.mp3",
       {"/new/Band/Album/01.mp3", "/new/band/ALBUM/01.MP3", "/new/Other/Album/01.mp3",
        "/new/x/01.mp3"}},
      {"folder names compare ignoring case",
       "/old/BAND/album/01.mp3",
       {"/new/Band/Album/01.mp3", "/new/band/ALBUM/01.MP3", "/new/Other/Album/01.mp3",
        "/new/x/01.mp3"}},
      {"a name that differs only in case", "/old/song.mp3", {"/new/Band/Album/Song.MP3"}},
      {"equal scores go by path", "/old/q/02.mp3", {"/new/a/02.mp3", "/new/z/02.mp3"}},
      {"no file of that name: no guess", "/old/Band/Album/03.mp3", {}},
      {"a list written on Windows", "/lists/C:\\Music\\Band\\b.mp3", {"/new/Band/b.mp3"}},
      {"a folder as the old Location", "/old/Band/", {}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.what);
    TDocument rows;
    // rowAt cuts at "/" only, so the Windows case gets "C:\Music\Band\b.mp3" as its file name.
    // Finding b.mp3 thus depends on the match splitting the old path at backslashes too.
    rows.append(rowAt(c.oldLocation));
    const std::vector<std::size_t> missing = {0};
    const std::vector<TRelinkMatch> matches =
        matchMissingRows(rows, missing, index, TRulesMode::modern);
    ASSERT_EQ(matches.size(), 1u);
    EXPECT_EQ(matches[0].oldLocation, c.oldLocation);
    EXPECT_EQ(locationsOf(matches[0]), c.expected);
    // The count is a field of its own beside the list; in these cases the two agree, also at 0 for
    // a row without candidates.
    EXPECT_EQ(matches[0].candidateCount, c.expected.size());
  }
}

TEST(RelinkMatch, ScoresSayWhyACandidateStandsWhereItDoes) {
  const TFileIndex index = indexOf({"/new/Band/Album/01.mp3", "/new/x/01.MP3"});
  TDocument rows;
  rows.append(rowAt("/old/Band/Album/01.mp3"));
  const std::vector<std::size_t> missing = {0};
  // front() refers into a temporary vector; match is a copy, so it stays valid after this
  // statement.
  const TRelinkMatch match = matchMissingRows(rows, missing, index, TRulesMode::modern).front();
  ASSERT_EQ(match.candidates.size(), 2u);
  EXPECT_TRUE(match.candidates[0].exactName);
  // Counted backwards from the file name: Album and Band agree, then "old" against "new" ends the
  // count at 2.
  EXPECT_EQ(match.candidates[0].sharedFolders, 2);
  EXPECT_FALSE(match.candidates[1].exactName);
  EXPECT_EQ(match.candidates[1].sharedFolders, 0);
}

// A second list's search reached the first list's tree, where files of the same names stand
// in folders of the same names: the old path's own tree comes first, and where the trailing
// folders do not tell the files apart, nothing is taken unseen.
TEST(RelinkMatch, TheOldPathsOwnTreeComesFirstAndOnlyAClearBestIsTakenUnseen) {
  // Files of one name are listed with the expected winner last, so the order of insertion cannot
  // pass for the ranking.
  const TFileIndex index = indexOf({
      "/lists/first/Rock/a.mp3",
      "/music/x/newplace/Rock/a.mp3",
      "/lists/first/b.mp3",
      "/music/x/newplace/Jazz/Live/b.mp3",
      "/music/z/c.mp3",
      "/music/y/c.mp3",
      "/new/d.mp3",
  });
  TDocument rows;
  for (const char* old :
       {"/music/x/Rock/a.mp3", "/music/x/Jazz/Live/b.mp3", "/music/x/c.mp3", "/old/d.mp3"}) {
    rows.append(rowAt(old));
  }
  const std::vector<std::size_t> missing = {0, 1, 2, 3};
  TRelinkPreview preview = buildRelinkPreview(rows, missing, index, TRulesMode::modern);
  const std::vector<TRelinkMatch>& matches = preview.matches;
  EXPECT_EQ(locationsOf(matches[0]),
            (std::vector<std::string>{"/music/x/newplace/Rock/a.mp3", "/lists/first/Rock/a.mp3"}));
  // Counted from the root: "music" and "x" agree, then "Rock" meets "newplace". The copy under
  // /lists shares none, and this breaks the tie of one trailing folder each.
  EXPECT_EQ(matches[0].candidates[0].sharedLeadingFolders, 2);
  EXPECT_EQ(locationsOf(matches[1]),
            (std::vector<std::string>{"/music/x/newplace/Jazz/Live/b.mp3", "/lists/first/b.mp3"}));
  // Both share only "music" at the front and no trailing folder, so the path decides and y comes
  // before z.
  EXPECT_EQ(locationsOf(matches[2]),
            (std::vector<std::string>{"/music/y/c.mp3", "/music/z/c.mp3"}));

  // Clear: two trailing folders against none, and the one file of its name. Not clear: one
  // against one (however the tree ranks them), none against none.
  std::vector<bool> clear;
  for (const TRelinkMatch& match : matches) clear.push_back(hasClearBest(match));
  EXPECT_EQ(clear, (std::vector<bool>{false, true, false, true}));
  std::vector<std::size_t> taken;
  for (const TRelinkChoice& choice : bestCandidateChoices(matches)) taken.push_back(choice.row);
  EXPECT_EQ(taken, (std::vector<std::size_t>{1, 3}));
  // matches refers into preview, so it must not be read after this move; clear and taken were
  // filled before it.
  const TRelinkReview review(std::move(preview));
  std::vector<bool> accepted;
  for (const TRelinkReviewRow& row : review.rows()) accepted.push_back(row.accepted);
  // The review starts with the same rows accepted as hasClearBest names, so both ways of taking
  // files unseen follow one rule.
  EXPECT_EQ(accepted, clear);
}

TEST(RelinkMatch, TagsSettleATieForTheBestPlace) {
  TTempDir dir;
  for (const char* folder : {"/a", "/a/Album", "/b", "/b/Album", "/c"})
    makeFolder(dir.path() + folder);
  // The tags are read from the candidates themselves, which is why this test needs files on the
  // disk and indexFolders instead of indexOf.
  writeFile(dir.file("a/Album/01.mp3"), "audio" + tagBlock("Other Song", "Other Band"));
  writeFile(dir.file("b/Album/01.mp3"), "audio" + tagBlock("Song   ", "BAND"));  // padded, case
  writeFile(dir.file("c/01.mp3"), "audio" + tagBlock("Song", "Band"));  // agrees, but worse place
  const std::vector<std::string> chosen = {dir.path()};
  const TFileIndex index = indexFolders(chosen);

  TDocument rows;
  // All three rows share "Album" with a and b and nothing with c. Row 0 agrees with b on artist
  // and title; row 1 has no artist, and its title alone picks a.
  rows.append(rowAt("/old/Album/01.mp3", rsNotFound, "Band", "Song"));
  rows.append(rowAt("/old/Album/01.mp3", rsNotFound, "", "Other Song"));
  rows.append(rowAt("/old/Album/01.mp3", rsNotFound));  // no tags to go by: by path
  const std::vector<std::size_t> missing = {0, 1, 2};
  const std::vector<TRelinkMatch> matches =
      matchMissingRows(rows, missing, index, TRulesMode::modern);
  const std::vector<std::string> firsts = {matches[0].candidates[0].location,
                                           matches[1].candidates[0].location,
                                           matches[2].candidates[0].location};
  EXPECT_EQ(firsts,
            (std::vector<std::string>{dir.file("b/Album/01.mp3"), dir.file("a/Album/01.mp3"),
                                      dir.file("a/Album/01.mp3")}));
  // One point each for title and artist: the trailing spaces of "Song   " and the capitals of
  // "BAND" do not count against b.
  EXPECT_EQ(matches[0].candidates[0].tagAgreement, 2);
  // c agrees on both tags as well, yet stays last: tags only order candidates whose folders tie,
  // they never outweigh a shared folder.
  EXPECT_EQ(matches[0].candidates.back().location, dir.file("c/01.mp3"));
}

TEST(RelinkMatch, OnlyMissingRowsAreTakenAndSeveralMayShareACandidate) {
  TTempDir dir;
  writeFile(dir.file("here.mp3"), "x");
  TDocument rows;
  rows.append(rowAt(dir.file("here.mp3"), rsUntouched));  // its file is there
  rows.append(rowAt(dir.file("gone.mp3"), rsUntouched));  // no file any more
  rows.append(rowAt(dir.file("here.mp3"), rsDeleted));    // said to be gone
  rows.append(rowAt(dir.file("here.mp3"), rsMoved));
  rows.append(rowAt("/old/here.mp3", rsNotFound));
  // For an untouched row the disk decides, so row 0 is out and row 1 is in. Row 2 is in on its
  // status alone, although a file stands at its Location.
  EXPECT_EQ(findMissingRows(rows), (std::vector<std::size_t>{1, 2, 4}));

  const TFileIndex index = indexOf({"/new/here.mp3"});
  const std::vector<std::size_t> missing = {2, 4};
  const std::vector<TRelinkMatch> matches =
      matchMissingRows(rows, missing, index, TRulesMode::modern);
  ASSERT_EQ(matches.size(), 2u);
  // row is the index in the document, not the position in missing: the first match belongs to row
  // 2.
  EXPECT_EQ(matches[0].row, 2u);
  EXPECT_EQ(locationsOf(matches[0]), std::vector<std::string>{"/new/here.mp3"});
  // A match does not use up a file; both rows are offered the same one.
  EXPECT_EQ(locationsOf(matches[1]), std::vector<std::string>{"/new/here.mp3"});
}

TEST(RelinkPrefix, ProposesTheSharedFolderAndWhatTheSearchPutInItsPlace) {
  TTempDir dir;
  makeFolder(dir.file("new"));
  makeFolder(dir.file("new/Band"));
  writeFile(dir.file("new/Band/a.mp3"), "x");
  writeFile(dir.file("new/Band/b.mp3"), "x");
  const std::vector<TRelinkMatch> matches = {
      {0, "/old/music/Band/a.mp3", {{dir.file("new/Band/a.mp3")}}, 1},
      {1, "/old/music/Band/b.mp3", {{"/elsewhere/b.mp3"}}, 1},  // ends otherwise: no vote
      {2, "/old/music/c.mp3", {}, 0},                           // no file anywhere
  };
  // The old prefix is the folder shared by all three old Locations: the first two alone would give
  // "/old/music/Band/", and c.mp3, though found nowhere, shortens it. Taking the rest "Band/a.mp3"
  // off row 0's best candidate leaves the new prefix.
  const TPrefixProposal proposal = proposeFolderPrefix(matches);
  EXPECT_EQ(proposal.oldPrefix, "/old/music/");
  EXPECT_EQ(proposal.newPrefix, dir.file("new/"));

  // Only where the new path is a file; a prefix typed without its final "/" works alike.
  const std::vector<std::optional<std::string>> expected = {
      dir.file("new/Band/a.mp3"), dir.file("new/Band/b.mp3"), std::nullopt};
  // One entry for each match, in their order. Row 1 gets the file under the new prefix although
  // the search had put it elsewhere; row 2 gets none, as new/c.mp3 does not exist.
  EXPECT_EQ(prefixLocations(matches, proposal.oldPrefix, proposal.newPrefix), expected);
  EXPECT_EQ(prefixLocations(matches, "/old/music/", dir.file("new")), expected);
  // No old Location starts with this prefix. The parentheses in (3) make three empty entries, so
  // the result keeps its length even when nothing is found.
  EXPECT_EQ(prefixLocations(matches, "/elsewhere/", dir.file("new")),
            (std::vector<std::optional<std::string>>(3)));
  EXPECT_EQ(proposeFolderPrefix({}).oldPrefix, "");
}

TEST(RelinkPrefix, TheNewPrefixEndsAtAFolder) {
  // Two best candidates end like their old Locations only inside a folder's name.
  const std::vector<TRelinkMatch> matches = {
      {0, "/music/x/Rock/a.mp3", {{"/music/x/newplace_Rock/a.mp3"}}, 1},
      {1, "/music/x/Pop/b.mp3", {{"/music/x/newplace_Pop/b.mp3"}}, 1},
      {2, "/music/x/Jazz/c.mp3", {{"/disk/music/Jazz/c.mp3"}}, 1},
  };
  const TPrefixProposal proposal = proposeFolderPrefix(matches);
  EXPECT_EQ(proposal.oldPrefix, "/music/x/");
  // Taking "Rock/a.mp3" and "Pop/b.mp3" off their candidates leaves "/music/x/newplace_" twice. It
  // does not end in "/", so the single "/disk/music/" wins against two.
  EXPECT_EQ(proposal.newPrefix, "/disk/music/");
}

TEST(RelinkPreview, ApplyRelinksTheChosenRowsOnlyAndMakesTheListUnsaved) {
  TDocument rows;
  rows.append(rowAt("/old/a.mp3"));
  rows.append(rowAt("/old/b.mp3", rsNotFound));
  rows.append(rowAt("/old/c.mp3"));
  // Set so that the relinked row can show below that its check mark survives.
  testing::changeTrack(rows, 1, [](TTrack& row) { row.setChecked(true); });
  TRunState state;
  state.firstActivation();

  const std::vector<TRelinkChoice> choices = {
      {1, "/old/b.mp3", "/new/B.mp3"},
      {0, "/old/stale.mp3", "/new/a.mp3"},  // the row holds something else now
      {1, "/old/b.mp3", "/new/other.mp3"},  // a second choice for one row
      {2, "/old/c.mp3", ""},
      {7, "/old/x.mp3", "/new/x.mp3"},
  };
  // Only the first choice counts. The others fail on an old Location that is not the row's, a row
  // already relinked, an empty new Location and an index beyond the three rows.
  EXPECT_EQ(applyRelinks(rows, state, choices), 1u);
  EXPECT_FALSE(state.ListSaved);
  EXPECT_EQ(rows.track(1).location(), "/new/B.mp3");
  EXPECT_EQ(rows.track(1).fileName(), "B.mp3");
  // Relinking clears the "not found" status, so the row no longer counts as missing by its status.
  EXPECT_EQ(rows.track(1).status(), rsUntouched);
  EXPECT_TRUE(rows.track(1).checked());
  EXPECT_EQ(rows.track(0), rowAt("/old/a.mp3"));
  EXPECT_EQ(rows.track(2), rowAt("/old/c.mp3"));

  // Puts ListSaved back to true after the relink above cleared it; otherwise the check below could
  // not tell whether an empty list of choices leaves it alone.
  state.firstActivation();
  EXPECT_EQ(applyRelinks(rows, state, {}), 0u);
  EXPECT_TRUE(state.ListSaved);  // "Cancel", or nothing accepted: nothing changes
}

TEST(RelinkPreview, PreviewHoldsTheMatchesAndThePrefixLocations) {
  TTempDir dir;
  makeFolder(dir.file("new"));
  writeFile(dir.file("new/a.mp3"), "x");
  writeFile(dir.file("new/b.mp3"), "x");
  TDocument rows;
  rows.append(rowAt("/old/music/a.mp3"));
  // This row's file is there, so it is not missing, and the matches cover document rows 0 and 2
  // only.
  rows.append(rowAt(dir.file("new/b.mp3"), rsUntouched));
  rows.append(rowAt("/old/music/b.mp3"));
  const std::vector<std::string> chosen = {dir.file("new")};
  const std::vector<std::size_t> missing = findMissingRows(rows);
  const TRelinkPreview preview =
      buildRelinkPreview(rows, missing, indexFolders(chosen), TRulesMode::modern);
  ASSERT_EQ(preview.matches.size(), 2u);
  EXPECT_EQ(preview.prefix.oldPrefix, "/old/music/");
  EXPECT_EQ(preview.prefix.newPrefix, dir.file("new/"));
  // Runs parallel to matches, not to the document: entry 1 belongs to document row 2.
  EXPECT_EQ(preview.prefixLocations, (std::vector<std::optional<std::string>>{
                                         dir.file("new/a.mp3"), dir.file("new/b.mp3")}));
  const std::vector<TRelinkChoice> best = bestCandidateChoices(preview.matches);
  ASSERT_EQ(best.size(), 2u);
  EXPECT_EQ(best[1].row, 2u);
  // Row 1 already holds this file; a file that is in the list can still be proposed for another
  // row.
  EXPECT_EQ(best[1].newLocation, dir.file("new/b.mp3"));
}

// A stream's row has no file here: never missing, whatever the disk holds beside the list.
TEST(RelinkMatch, AStreamsRowIsNeverMissing) {
  TDocument rows;
  rows.append(rowAt("http://host/s.mp3", rsUntouched));
  rows.append(rowAt("/old/gone.mp3", rsUntouched));
  EXPECT_EQ(findMissingRows(rows), std::vector<std::size_t>{1});
}

}  // namespace
}  // namespace tunevine
