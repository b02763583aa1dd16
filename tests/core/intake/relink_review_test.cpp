#include "core/intake/relink_review.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "support/temp_dir.h"

namespace tunevine {
namespace {

using testing::makeFolder;
using testing::TTempDir;
using testing::writeFile;

// What the preview shows of each row: the chosen proposal (or "-") and whether it is taken.
std::vector<std::string> shown(const TRelinkReview& review) {
  std::vector<std::string> lines;
  for (const TRelinkReviewRow& row : review.rows()) {
    lines.push_back((row.accepted ? "[x] " : "[ ] ") +
                    (row.proposals.empty() ? std::string("-") : row.proposals[row.chosen]) +
                    (row.prefixProposal ? " (prefix)" : ""));
  }
  return lines;
}

// A music folder that moved from /old/music to <dir>/new, and a copy of one album in
// <dir>/backup that the search found as well.
class RelinkReviewTest : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* folder : {"new", "new/Band", "new/Other", "backup", "backup/Band"}) {
      makeFolder(dir.file(folder));
    }
    for (const char* file : {"new/Band/a.mp3", "new/Band/b.mp3", "new/Other/c.mp3",
                             "backup/Band/a.mp3", "backup/Band/d.mp3"}) {
      writeFile(dir.file(file), "x");
    }
  }

  TRelinkPreview preview() const {
    TRelinkPreview preview;
    preview.matches = {
        // Two copies tie on the folders; the search put the backup first by its path.
        {3,
         "/old/music/Band/a.mp3",
         {{dir.file("backup/Band/a.mp3")}, {dir.file("new/Band/a.mp3")}},
         2},
        // The search missed it (its folder was not searched), the prefix finds it.
        {5, "/old/music/Other/c.mp3", {}, 0},
        // Only in the backup: the prefix finds nothing, the search's file stays.
        {6, "/old/music/Band/d.mp3", {{dir.file("backup/Band/d.mp3")}}, 1},
        // Nowhere.
        {9, "/old/music/Band/e.mp3", {}, 0},
    };
    preview.prefix = {"/old/music/", dir.file("new/")};
    return preview;
  }

  TTempDir dir;
};

TEST_F(RelinkReviewTest, StartsWithTheProposedPrefixReplacedAndOnlyAClearBestAccepted) {
  const TRelinkReview review(preview());
  // The prefix chooses, but only the search's clear best starts accepted: row 0's copies tie
  // on the folders, and row 1 has no candidate of the search at all.
  EXPECT_EQ(shown(review), (std::vector<std::string>{
                               "[ ] " + dir.file("new/Band/a.mp3"),
                               "[ ] " + dir.file("new/Other/c.mp3") + " (prefix)",
                               "[x] " + dir.file("backup/Band/d.mp3"),
                               "[ ] -",
                           }));
  // The prefix's file that the search found too stays among its candidates, in their order.
  EXPECT_EQ(review.rows()[0].proposals.size(), 2u);
  EXPECT_EQ(review.rows()[0].chosen, 1u);
  EXPECT_EQ(review.prefix().newPrefix, dir.file("new/"));
  EXPECT_EQ(review.acceptedCount(), 1u);

  const std::vector<TRelinkChoice> choices = review.acceptedChoices();
  ASSERT_EQ(choices.size(), 1u);
  EXPECT_EQ(choices[0].row, 6u);
  EXPECT_EQ(choices[0].oldLocation, "/old/music/Band/d.mp3");
  EXPECT_EQ(choices[0].newLocation, dir.file("backup/Band/d.mp3"));

  // One more trailing folder than the next candidate makes the best clear.
  TRelinkPreview clearer = preview();
  std::vector<TRelinkCandidate>& candidates = clearer.matches[0].candidates;
  candidates[0].location.swap(candidates[1].location);
  candidates[0].sharedFolders = 2;
  candidates[1].sharedFolders = 1;
  EXPECT_TRUE(TRelinkReview(clearer).rows()[0].accepted);
}

TEST_F(RelinkReviewTest, AnotherPrefixTakesBackTheOldOnesProposalsAndReacceptsWhatItFinds) {
  TRelinkReview review(preview());
  review.accept(0, false);
  review.choose(0, 0);
  review.accept(2, false);

  // The backup as the new place: row 0's backup file is a candidate and is chosen again and
  // taken; c.mp3 is not there, so its prefix proposal goes and nothing is left to take.
  EXPECT_EQ(review.replacePrefix("/old/music/", dir.file("backup")), 2u);
  EXPECT_EQ(shown(review), (std::vector<std::string>{
                               "[x] " + dir.file("backup/Band/a.mp3"),
                               "[ ] -",
                               "[x] " + dir.file("backup/Band/d.mp3"),
                               "[ ] -",
                           }));

  // Back to the new place, then a prefix that finds nothing: that takes the proposal it
  // added back, and every row keeps what it had.
  EXPECT_EQ(review.replacePrefix("/old/music/", dir.file("new/")), 2u);
  EXPECT_EQ(review.replacePrefix("/nowhere/", dir.file("new/")), 0u);
  EXPECT_EQ(shown(review), (std::vector<std::string>{
                               "[x] " + dir.file("new/Band/a.mp3"),
                               "[ ] -",
                               "[x] " + dir.file("backup/Band/d.mp3"),
                               "[ ] -",
                           }));
  EXPECT_EQ(review.replacePrefix("", ""), 0u);
  EXPECT_EQ(review.prefix().oldPrefix, "");
}

TEST_F(RelinkReviewTest, ChoosingAndAcceptingRowByRowOrAll) {
  TRelinkReview review(preview());
  review.choose(0, 0);
  review.accept(1, false);
  review.accept(3, true);  // nothing to take: stays as it is
  EXPECT_EQ(shown(review), (std::vector<std::string>{
                               "[ ] " + dir.file("backup/Band/a.mp3"),
                               "[ ] " + dir.file("new/Other/c.mp3") + " (prefix)",
                               "[x] " + dir.file("backup/Band/d.mp3"),
                               "[ ] -",
                           }));
  EXPECT_THROW(review.choose(0, 2), std::out_of_range);
  EXPECT_THROW(review.choose(4, 0), std::out_of_range);
  EXPECT_THROW(review.accept(4, true), std::out_of_range);

  review.acceptAll(false);
  EXPECT_EQ(review.acceptedCount(), 0u);
  EXPECT_TRUE(review.acceptedChoices().empty());
  review.acceptAll(true);
  EXPECT_EQ(review.acceptedCount(), 3u);
  EXPECT_FALSE(review.rows()[3].accepted);
}

}  // namespace
}  // namespace tunevine
