#include "core/fileops/file_commands.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "fake_disk.h"
#include "support/track_edits.h"

namespace tunevine {
namespace {

using testing::TFakeDisk;

TTrack rowAt(const std::string& location, bool selected, bool checked, bool cut = false) {
  TTrack row(TFieldTexts{{location.substr(location.rfind('/') + 1), "1:00", "A", "T", "", "", "",
                          "", "", location}},
             rsUntouched);
  row.setSelected(selected);
  row.setChecked(checked);
  row.setRemoved(cut);
  return row;
}

// Three rows: /m/a.mp3 selected, /m/b.mp3 checked and removed, /m/c.mp3 selected and checked.
class FileCommandsTest : public ::testing::Test {
 protected:
  FileCommandsTest() {
    rows_.append(rowAt("/m/a.mp3", true, false));
    rows_.append(rowAt("/m/b.mp3", false, true, true));
    rows_.append(rowAt("/m/c.mp3", true, true));
    disk_.files = {"/m/a.mp3", "/m/b.mp3", "/m/c.mp3"};
  }
  // File work that records its requests and then changes the fake disk as told.
  TRunFileWork work(std::function<void(const TFileRequest&)> effect = {}) {
    return [this, effect](const TFileRequest& request) {
      requests_.push_back(request);
      if (effect) effect(request);
    };
  }
  std::vector<TRowStatus> statuses() const {
    std::vector<TRowStatus> all;
    for (const TTrack& row : rows_.tracks()) all.push_back(row.status());
    return all;
  }
  std::vector<bool> cuts() const {
    std::vector<bool> all;
    for (const TTrack& row : rows_.tracks()) all.push_back(row.removed());
    return all;
  }

  TDocument rows_;
  TFakeDisk disk_;
  std::vector<TFileRequest> requests_;
};

TEST_F(FileCommandsTest, DeleteAndRemoveInvertsCutWhateverTheDeleteDid) {
  // The user said no: nothing deleted, but a row whose file was gone before is rsDeleted.
  disk_.files.erase("/m/c.mp3");
  runDeleteCommand(rows_, TRowQualifier::checked, true, work(), disk_.test());
  ASSERT_EQ(requests_.size(), 1u);
  EXPECT_EQ(requests_[0].kind, TFileWorkKind::moveToTrash);
  EXPECT_EQ(requests_[0].sources, (std::vector<std::string>{"/m/b.mp3", "/m/c.mp3"}));
  EXPECT_EQ(statuses(), (std::vector<TRowStatus>{rsUntouched, rsUntouched, rsDeleted}));
  // The checked rows are b and c. b started removed and c did not, so inverting gives false and
  // true, although b's file is still there and c's is gone.
  EXPECT_EQ(cuts(), (std::vector<bool>{false, false, true}));

  // The file work fails outright: the re-test and the second step still run.
  disk_.files.erase("/m/a.mp3");
  // The exception has to reach the caller, but only after the rows are settled, which the two
  // checks below read from the same rows.
  EXPECT_THROW(runDeleteCommand(rows_, TRowQualifier::selected, true,
                                work([](const TFileRequest&) { throw std::runtime_error("x"); }),
                                disk_.test()),
               std::runtime_error);
  EXPECT_EQ(statuses(), (std::vector<TRowStatus>{rsDeleted, rsUntouched, rsDeleted}));
  // This time the selected rows a and c are inverted: a goes from false to true and c from true
  // back to false. b is not selected and keeps its value.
  EXPECT_EQ(cuts(), (std::vector<bool>{true, false, false}));

  // The plain delete leaves the marks alone.
  disk_.files.clear();
  runDeleteCommand(rows_, TRowQualifier::checked, false, work(), disk_.test());
  // Row a is not checked, so its rsDeleted comes from the step before; only b is newly found
  // missing here.
  EXPECT_EQ(statuses(), (std::vector<TRowStatus>{rsDeleted, rsDeleted, rsDeleted}));
  EXPECT_EQ(cuts(), (std::vector<bool>{true, false, false}));
}

TEST_F(FileCommandsTest, NoQualifyingRowTouchesNoFileAndNoRow) {
  testing::changeEachTrack(rows_, [](TTrack& row) { row.setSelected(false); });
  disk_.files.clear();
  runMoveCommand(rows_, TRowQualifier::selected, "/d", work(), disk_.test());
  runCopyCommand(rows_, TRowQualifier::selected, "/d", work(), disk_.test());
  runDeleteCommand(rows_, TRowQualifier::selected, false, work(), disk_.test());
  EXPECT_TRUE(requests_.empty());
  EXPECT_EQ(statuses(), (std::vector<TRowStatus>{rsUntouched, rsUntouched, rsUntouched}));
}

TEST_F(FileCommandsTest, MoveAndCopySettleByWhatTheWorkLeftOnTheDisk) {
  // The move of c.mp3 failed: only a.mp3 went.
  runMoveCommand(rows_, TRowQualifier::selected, "/d",
                 work([this](const TFileRequest&) { disk_.move("/m/a.mp3", "/d/a.mp3"); }),
                 disk_.test());
  ASSERT_EQ(requests_.size(), 1u);
  EXPECT_EQ(requests_[0].kind, TFileWorkKind::move);
  EXPECT_EQ(requests_[0].destination, "/d");
  EXPECT_EQ(statuses(), (std::vector<TRowStatus>{rsMoved, rsUntouched, rsUntouched}));
  EXPECT_EQ(rows_.track(0).location(), "/d/a.mp3");
  EXPECT_EQ(rows_.track(2).location(), "/m/c.mp3");

  runCopyCommand(rows_, TRowQualifier::checked, "/e",
                 work([this](const TFileRequest&) { disk_.files.insert("/e/c.mp3"); }),
                 disk_.test());
  EXPECT_EQ(requests_[1].kind, TFileWorkKind::copy);
  EXPECT_EQ(statuses(), (std::vector<TRowStatus>{rsMoved, rsUntouched, rsCopied}));
  EXPECT_EQ(rows_.track(2).location(), "/m/c.mp3");
  EXPECT_EQ(cuts(), (std::vector<bool>{false, true, false}));
}

TEST_F(FileCommandsTest, RenameRefusesNamesThatAreNoSingleFileName) {
  struct TCase {
    std::string newText;
    TNewName verdict;
    const char* refusal;
  };
  const TCase cases[] = {
      {"a.mp3", TNewName::unchanged, ""},
      {"", TNewName::empty, "Cannot rename \"a.mp3\": the new name is empty."},
      {".", TNewName::dot,
       "Cannot rename \"a.mp3\" to \".\": \".\" names the folder itself, not a file."},
      {"..", TNewName::dotDot,
       "Cannot rename \"a.mp3\" to \"..\": \"..\" names the folder above, not a file."},
      {"../a.mp3", TNewName::slash,
       "Cannot rename \"a.mp3\" to \"../a.mp3\": a file name cannot hold \"/\"."},
      {"/", TNewName::slash, "Cannot rename \"a.mp3\" to \"/\": a file name cannot hold \"/\"."},
      {std::string("b\0.mp3", 6), TNewName::nul,
       "Cannot rename \"a.mp3\": a file name cannot hold a NUL byte."},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.newText);
    const TRenameResult result = runRenameCommand(rows_, 0, c.newText, work(), disk_.test());
    EXPECT_EQ(result.verdict, c.verdict);
    EXPECT_EQ(result.refusal, c.refusal);
    EXPECT_TRUE(requests_.empty());
    EXPECT_EQ(rows_.track(0).fileName(), "a.mp3");
    EXPECT_EQ(rows_.track(0).location(), "/m/a.mp3");
  }
}

TEST_F(FileCommandsTest, RenameChangesTheCaptionAndLocationFollowsTheFile) {
  const TRenameResult done = runRenameCommand(
      rows_, 1, ". odd name..mp3",
      work([this](const TFileRequest& r) { disk_.move(r.sources[0], r.destination); }),
      disk_.test());
  EXPECT_EQ(done.verdict, TNewName::ok);
  EXPECT_TRUE(done.locationChanged);
  EXPECT_EQ(requests_[0].destination, "/m/. odd name..mp3");
  EXPECT_EQ(rows_.track(1).fileName(), ". odd name..mp3");
  EXPECT_EQ(rows_.track(1).location(), "/m/. odd name..mp3");

  // Skipped because a file had the name, or failed on the way: the row keeps its file, and
  // its caption keeps naming it.
  disk_.files.insert("/m/taken.mp3");
  const TRenameResult skipped = runRenameCommand(rows_, 0, "taken.mp3", work(), disk_.test());
  EXPECT_FALSE(skipped.locationChanged);
  EXPECT_EQ(rows_.track(0).fileName(), "a.mp3");
  EXPECT_EQ(rows_.track(0).location(), "/m/a.mp3");
  EXPECT_EQ(rows_.track(0).status(), rsUntouched);
  const auto failing = [](const TFileRequest&) { throw std::runtime_error("disk gone"); };
  EXPECT_THROW(runRenameCommand(rows_, 2, "new.mp3", failing, disk_.test()), std::runtime_error);
  EXPECT_EQ(rows_.track(2).fileName(), "c.mp3");
}

}  // namespace
}  // namespace tunevine
