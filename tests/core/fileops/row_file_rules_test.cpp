/*
 * Checks which rows a file command takes and what each row says once the command has run. The
 * first half of the path is the request, built from the rows with the asked-for mark; the second
 * is the settling, which looks at the disk again and corrects status and location row by row. No
 * transfer runs here: a fake disk lists the files that exist and the pairs of paths that name one
 * file, so each outcome can be set up directly.
 */
#include "core/fileops/row_file_rules.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fake_disk.h"

namespace tunevine {
namespace {

using testing::TFakeDisk;

// The file name is what follows the last slash. For a location without one, rfind gives npos, and
// adding 1 wraps to 0, so the whole text becomes the name.
TTrack rowAt(const std::string& location, TRowStatus status, bool selected, bool checked) {
  TTrack row(TFieldTexts{{location.substr(location.rfind('/') + 1), "", "", "", "", "", "", "", "",
                          location}},
             status);
  row.setSelected(selected);
  row.setChecked(checked);
  return row;
}

TEST(RowFileRules, SourcesAreTheQualifyingLocationsInRowOrderAndRequestsCarryThem) {
  TDocument rows;
  rows.append(rowAt("/m/1.mp3", rsUntouched, true, false));
  rows.append(rowAt("/m/2.mp3", rsUntouched, false, true));
  rows.append(rowAt("/n/3.mp3", rsMoved, true, true));
  rows.append(rowAt("/m/4.mp3", rsDeleted, false, false));
  rows.append(rowAt("/o/5.mp3", rsCopied, true, false));

  // The third row has both marks and so appears in both lists; the fourth has neither and appears
  // in none. Status plays no part in the choice.
  EXPECT_EQ(sourceList(rows, TRowQualifier::selected),
            (std::vector<std::string>{"/m/1.mp3", "/n/3.mp3", "/o/5.mp3"}));
  EXPECT_EQ(sourceList(rows, TRowQualifier::checked),
            (std::vector<std::string>{"/m/2.mp3", "/n/3.mp3"}));
  EXPECT_TRUE(sourceList(TDocument(), TRowQualifier::selected).empty());

  const TFileRequest trash = deleteRequest(rows, TRowQualifier::checked);
  EXPECT_EQ(trash.kind, TFileWorkKind::moveToTrash);
  EXPECT_EQ(trash.sources, sourceList(rows, TRowQualifier::checked));
  const TFileRequest move = moveRequest(rows, TRowQualifier::selected, "/dest");
  EXPECT_EQ(move.kind, TFileWorkKind::move);
  EXPECT_EQ(move.destination, "/dest");
  // The target is the folder plus the source's own name, with a single slash between them even
  // when the folder is the root.
  EXPECT_EQ(targetPathOf(move, move.sources[1]), "/dest/3.mp3");
  EXPECT_EQ(targetPathOf(copyRequest(rows, TRowQualifier::selected, "/"), "/m/1.mp3"), "/1.mp3");
  const TFileRequest rename = renameRequest(rows.track(2), "new name.mp3");
  EXPECT_EQ(rename.kind, TFileWorkKind::rename);
  EXPECT_EQ(rename.sources, std::vector<std::string>{"/n/3.mp3"});
  // A rename's destination is the full new path in the row's old folder, where a move's is only
  // the folder.
  EXPECT_EQ(rename.destination, "/n/new name.mp3");
}

// One row of "/a/x.mp3", status rsCopied, re-tested after each command on a disk where the
// old file (/a/x.mp3) and the new one (/d/x.mp3) do or do not exist.
struct TCase {
  const char* what;
  bool qualifies;
  bool oldThere;
  bool newThere;
  bool sameFile;  // old and new name one file
  TRowStatus afterDelete;
  TRowStatus afterMove;
  bool movedLocation;
  TRowStatus afterCopy;
};

// After a delete, a qualifying row becomes rsDeleted if its old file is gone, whatever lies at the
// new path. After a move, it takes the new path only if a file is there and the old one is gone,
// or both names are one file. Thus "refused: both there" keeps its location, since the file at the
// new path may be another one, while "one file, two names" moves.
const TCase kCases[] = {
    // what, qualifies, old there, new there, same file: after delete, move (new Location?), copy
    {"done", true, false, true, false, rsDeleted, rsMoved, true, rsCopied},
    {"refused: both there", true, true, true, false, rsCopied, rsCopied, false, rsCopied},
    {"one file, two names", true, true, true, true, rsCopied, rsMoved, true, rsCopied},
    {"failed, source stays", true, true, false, false, rsCopied, rsCopied, false, rsCopied},
    {"gone from both", true, false, false, false, rsDeleted, rsCopied, false, rsCopied},
    {"not qualifying, moved", false, false, true, false, rsCopied, rsCopied, false, rsCopied},
    {"not qualifying, both", false, true, true, false, rsCopied, rsCopied, false, rsCopied},
};

TEST(RowFileRules, ReTestTruthTableForEachCommandAndMark) {
  const std::string oldPath = "/a/x.mp3";
  const std::string newPath = "/d/x.mp3";
  for (const TRowQualifier by : {TRowQualifier::selected, TRowQualifier::checked}) {
    for (const TCase& c : kCases) {
      SCOPED_TRACE(std::string(c.what) +
                   (by == TRowQualifier::selected ? " (selected)" : " (checked)"));
      TFakeDisk disk;
      if (c.oldThere) disk.files.insert(oldPath);
      if (c.newThere) disk.files.insert(newPath);
      if (c.sameFile) disk.sameFiles.insert({oldPath, newPath});
      // Exactly one mark is set. A row that does not qualify carries the other mark: with by as
      // selected and qualifies false, selected is false == true, so false, and checked is false ==
      // false, so true. A rule that read the wrong mark would therefore change that row.
      const bool selected = c.qualifies == (by == TRowQualifier::selected);
      const bool checked = c.qualifies == (by == TRowQualifier::checked);
      // Each command settles a fresh document, so no result carries over into the next. The row is
      // also marked removed, which must neither keep it from being settled nor be cleared by it.
      auto rowsAfter = [&](auto settle) {
        TDocument rows;
        TTrack row = rowAt(oldPath, rsCopied, selected, checked);
        row.setRemoved(true);
        rows.append(std::move(row));
        settle(rows);
        EXPECT_EQ(rows.track(0).selected(), selected);
        EXPECT_EQ(rows.track(0).checked(), checked);
        EXPECT_TRUE(rows.track(0).removed());
        EXPECT_EQ(rows.track(0).fileName(), "x.mp3");
        // Returns a copy, because the document that owns the row ends with this call.
        return TTrack(rows.track(0));
      };

      EXPECT_EQ(rowsAfter([&](auto& r) { settleAfterDelete(r, by, disk.test()); }).status(),
                c.afterDelete);
      const TTrack moved = rowsAfter([&](auto& r) { settleAfterMove(r, by, "/d", disk.test()); });
      EXPECT_EQ(moved.status(), c.afterMove);
      EXPECT_EQ(moved.location(), c.movedLocation ? newPath : oldPath);
      const TTrack copied = rowsAfter([&](auto& r) { settleAfterCopy(r, by, "/d/", disk.test()); });
      EXPECT_EQ(copied.status(), c.afterCopy);
      // A copy leaves the row on its source, even when the new file exists.
      EXPECT_EQ(copied.location(), oldPath);
    }
  }
}

// A stream's row is marked like any other, but no file command takes it: its URL read as a
// path could name some other file, and the re-test would call it deleted.
TEST(RowFileRules, AStreamsRowIsNeverTakenNorReTested) {
  TDocument rows;
  rows.append(rowAt("http://host/s.mp3", rsUntouched, true, true));
  rows.append(rowAt("/m/a.mp3", rsUntouched, true, true));
  for (const TRowQualifier by : {TRowQualifier::selected, TRowQualifier::checked}) {
    EXPECT_EQ(sourceList(rows, by), std::vector<std::string>{"/m/a.mp3"});
  }
  TFakeDisk disk;  // nothing anywhere: the file row went, the stream's row stays
  settleAfterDelete(rows, TRowQualifier::selected, disk.test());
  EXPECT_EQ(rows.track(0).status(), rsUntouched);
  EXPECT_EQ(rows.track(1).status(), rsDeleted);
  // /d/s.mp3 is what the last part of the URL would give in that folder. Were the stream's row
  // settled as a file, it would be found there and take the new location.
  disk.files = {"/d/s.mp3", "/d/a.mp3"};
  settleAfterMove(rows, TRowQualifier::checked, "/d", disk.test());
  settleAfterCopy(rows, TRowQualifier::checked, "/d", disk.test());
  EXPECT_EQ(rows.track(0).status(), rsUntouched);
  EXPECT_EQ(rows.track(0).location(), "http://host/s.mp3");
  EXPECT_EQ(rows.track(1).location(), "/d/a.mp3");
}

TEST(RowFileRules, EveryRowIsSettledByItselfWithItsOwnNameInTheFolder) {
  // Two rows of one name from different folders, moved to one folder: the first went, the
  // second was skipped and is still where it was.
  TDocument rows;
  rows.append(rowAt("/a/song.mp3", rsUntouched, true, false));
  // Its target /d/song.mp3 does exist, but came from /a. As /b/song.mp3 is still there too, the
  // row keeps both its location and its earlier status, and the row after it is settled all the
  // same.
  rows.append(rowAt("/b/song.mp3", rsNotFound, true, false));
  rows.append(rowAt("/c/other.mp3", rsUntouched, true, false));
  TFakeDisk disk;
  disk.files = {"/d/song.mp3", "/b/song.mp3", "/d/other.mp3"};
  settleAfterMove(rows, TRowQualifier::selected, "/d", disk.test());
  EXPECT_EQ(rows.track(0).status(), rsMoved);
  EXPECT_EQ(rows.track(0).location(), "/d/song.mp3");
  EXPECT_EQ(rows.track(1).status(), rsNotFound);
  EXPECT_EQ(rows.track(1).location(), "/b/song.mp3");
  EXPECT_EQ(rows.track(2).status(), rsMoved);
  EXPECT_EQ(rows.track(2).location(), "/d/other.mp3");
}

TEST(RowFileRules, RenameTakesTheNewPathByTheMoveRuleAndKeepsTheStatus) {
  struct TRenameCase {
    bool oldThere, newThere, sameFile, changed;
  };
  const TRenameCase cases[] = {
      {false, true, false, true},    // renamed
      {true, true, false, false},    // a file of the new name was there and kept
      {true, true, true, true},      // a new spelling of one file
      {true, false, false, false},   // failed
      {false, false, false, false},  // gone
  };
  for (const TRenameCase& c : cases) {
    TFakeDisk disk;
    if (c.oldThere) disk.files.insert("/a/old.mp3");
    if (c.newThere) disk.files.insert("/a/new.mp3");
    if (c.sameFile) disk.sameFiles.insert({"/a/old.mp3", "/a/new.mp3"});
    TDocument rows;
    rows.append(rowAt("/a/old.mp3", rsDeleted, true, false));
    // The result tells whether the row took the new path. The status starts as rsDeleted and has
    // to stay so in both outcomes, unlike a move, which sets rsMoved.
    EXPECT_EQ(settleAfterRename(rows, 0, "/a/new.mp3", disk.test()), c.changed);
    EXPECT_EQ(rows.track(0).location(), c.changed ? "/a/new.mp3" : "/a/old.mp3");
    EXPECT_EQ(rows.track(0).status(), rsDeleted);
  }
}

}  // namespace
}  // namespace tunevine
