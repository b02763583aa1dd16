/*
 * Follows a file from its path to its row in the document, by the dialog road and the drop road.
 * The first tests look at the single row AddFile returns: its columns, status and caption. The
 * later ones look at the document as appendAddedFile and addDroppedFiles leave it, including what
 * remains when a file that cannot be opened ends the work with a TSystemError. Those cases take
 * away the file's rights and run without root's, since root could open the file anyway.
 */
#include "core/intake/add_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>
#include <vector>

#include "core/app/system_error.h"
#include "support/tag_block.h"
#include "support/temp_dir.h"
#include "support/track_edits.h"

namespace tunevine {
namespace {

using testing::TTempDir;

TEST(AddFile, TaggedFileFillsEveryColumnInOrder) {
  TTempDir dir;
  const std::string path = dir.file("song.mp3");
  // The filler in front shows that the tag is taken from the end of the file. Genre number 17 must
  // come out as the text "Rock".
  testing::writeFile(path, std::string(500, 'a') + testing::tagBlock("Title", "Artist", "Album",
                                                                     "1999", "Comment", 17));
  for (TIntakeRoad road : {TIntakeRoad::dialog, TIntakeRoad::drop}) {
    const TTrack row = AddFile(path, road, TRulesMode::historic);
    EXPECT_EQ(row.fileName(), "song.mp3");
    // The order here is the column order: file name, length, artist, title, tag marker, album,
    // year, comment, genre, location. Length stays empty in historic mode.
    const TFieldTexts expected = {
        {"song.mp3", "", "Artist", "Title", "TAG", "Album", "1999", "Comment", "Rock", path}};
    EXPECT_EQ(row.texts(), expected);
    EXPECT_EQ(row.status(), rsUntouched);
    EXPECT_FALSE(row.checked());
    EXPECT_FALSE(row.selected());
    EXPECT_FALSE(row.removed());
  }
}

// The same missing path gives rsNotFound from the dialog and rsDeleted from a drop. A folder named
// like a file is treated as missing too, so the status must not rest on the name merely being
// present on the disk.
TEST(AddFile, MissingFileStatusDependsOnTheRoad) {
  TTempDir dir;
  testing::makeFolder(dir.file("folder.mp3"));
  struct TCase {
    std::string path;
    TIntakeRoad road;
    TRowStatus status;
  };
  const TCase cases[] = {
      {dir.file("gone.mp3"), TIntakeRoad::dialog, rsNotFound},
      {dir.file("gone.mp3"), TIntakeRoad::drop, rsDeleted},
      {dir.file("folder.mp3"), TIntakeRoad::dialog, rsNotFound},
      {dir.file("folder.mp3"), TIntakeRoad::drop, rsDeleted},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.path);
    const TTrack row = AddFile(c.path, c.road, TRulesMode::historic);
    EXPECT_EQ(row.status(), c.status);
    // Nothing read: empty tag columns and the unknown genre, the path kept as received.
    const TFieldTexts expected = {{"", "", "", "", "", "", "", "", "Unknown", c.path}};
    // The expected texts leave the file name empty, and named() is given the row's own, so this
    // comparison does not test the caption.
    EXPECT_EQ(row.texts(), testing::named(row.fileName(), expected));
  }
}

TEST(AddFile, AnyFileIsReadFromItsLast128Bytes) {
  TTempDir dir;
  const std::string path = dir.file("notes.txt");
  // No "TAG" marker: the block is split all the same.
  std::string block(128, ' ');
  block.replace(0, 3, "abc");
  block[127] = static_cast<char>(200);  // beyond the table: Unknown
  // The file is 132 bytes long, 4 of "head" and 128 of block. An id of "abc" therefore proves that
  // reading starts at offset 4; from the start of the file it would be "hea".
  testing::writeFile(path, "head" + block);
  const TTrack row = AddFile(path, TIntakeRoad::drop, TRulesMode::historic);
  EXPECT_EQ(row.fileName(), "notes.txt");
  EXPECT_EQ(row.field(TField::id), "abc");
  EXPECT_EQ(row.field(TField::genre), "Unknown");
  EXPECT_EQ(row.status(), rsUntouched);
}

// The caption is worked out from the path text in the given style, so the Windows rows work on any
// platform. "C:x.wav" is cut after the colon, while the location keeps the path as received.
TEST(AddFile, CaptionIsTheNamePartOfThePath) {
  struct TCase {
    PathStyle style;
    std::string_view path;
    std::string_view caption;
  };
  const TCase cases[] = {
      {PathStyle::posix, "/music/a b.mp3", "a b.mp3"},
      {PathStyle::posix, "bare.mp3", "bare.mp3"},
      {PathStyle::windows, "C:\\music\\x.wma", "x.wma"},
      {PathStyle::windows, "C:x.wav", "x.wav"},
  };
  for (const TCase& c : cases) {
    const TTrack row = AddFile(c.path, TIntakeRoad::dialog, TRulesMode::historic, c.style);
    EXPECT_EQ(row.fileName(), c.caption) << c.path;
    EXPECT_EQ(row.location(), c.path);
  }
}

TEST(AddFile, UnopenableFileThrowsWithThePath) {
  TTempDir dir;
  const std::string path = dir.file("locked.mp3");
  testing::writeFile(path, std::string(200, 'x'));
  ASSERT_EQ(::chmod(path.c_str(), 0), 0);
  EXPECT_TRUE(testing::runUnprivileged([&] {
    try {
      (void)AddFile(path, TIntakeRoad::dialog, TRulesMode::historic);
    } catch (const TSystemError& error) {
      // The message must name the path, so that the user can tell which of many files failed.
      return std::string(error.what()).find(path) != std::string::npos;
    }
    return false;
  }));
}

TEST(AddFile, UnopenableFileIsAppendedAsTheWalkWouldThenStopsTheRoad) {
  TTempDir dir;
  const std::string a = dir.file("a.mp3"), locked = dir.file("locked.mp3"), c = dir.file("c.mp3");
  for (const std::string& path : {a, locked, c}) testing::writeFile(path, std::string(200, 'x'));
  ASSERT_EQ(::chmod(locked.c_str(), 0), 0);
  // Neither lambda below captures anything, so both convert to this plain function pointer and one
  // check serves both roads.
  struct TRoad {
    const char* name;
    void (*add)(const std::vector<std::string>&, TDocument&);
  };
  // The dialog road adds one path per call, so the exception leaves this loop before c is reached.
  // The drop road gets the whole list and has to stop by itself.
  const auto chosen = [](const std::vector<std::string>& paths, TDocument& rows) {
    for (const std::string& path : paths)
      appendAddedFile(rows, path, TIntakeRoad::dialog, TRulesMode::historic);
  };
  const auto dropped = [](const std::vector<std::string>& paths, TDocument& rows) {
    addDroppedFiles(paths, rows, TRulesMode::historic);
  };
  for (const TRoad& road : {TRoad{"dialog", chosen}, TRoad{"drop", dropped}}) {
    SCOPED_TRACE(road.name);
    EXPECT_TRUE(testing::runUnprivileged([&] {
      // Declared outside the try block, so that the rows added before the exception can still be
      // looked at after it.
      TDocument rows;
      try {
        road.add({a, locked, c}, rows);
        return false;
      } catch (const TSystemError& error) {
        if (std::string(error.what()).find(locked) == std::string::npos) return false;
      }
      // Two rows are left out of three paths: a, then the locked file with its name and path but
      // no tags. Its status is rsUntouched, not one of the missing ones, and c has no row at all.
      return rows.count() == 2 && rows.track(1).location() == locked &&
             rows.track(1).fileName() == "locked.mp3" && rows.track(1).status() == rsUntouched &&
             rows.track(1).field(TField::title).empty() &&
             rows.track(1).field(TField::genre) == "Unknown";
    }));
  }
}

TEST(AddFile, DroppedFilesGoInTheirOrderWhereTheyWereDropped) {
  TTempDir dir;
  const std::string a = dir.file("a.mp3"), b = dir.file("b.mp3");
  for (const std::string& path : {a, b}) testing::writeFile(path, "audio");
  testing::makeFolder(dir.file("folder.mp3"));
  // The folder and the missing file stand between a and b, so leaving them out must neither end
  // the drop nor open a gap between the two rows.
  const std::vector<std::string> dropped = {a, dir.file("folder.mp3"), dir.file("gone.mp3"), b};
  struct TCase {
    std::size_t before;
    std::vector<std::string> expected;
  };
  // The place has to move on with each row added: with before at 1, a goes to index 1 and b to
  // index 2, pushing "/m/1" to 3. Inserting both at 1 would turn them round. A place past the end,
  // such as 7 with three rows, means the end, as kAtTheEnd does.
  const TCase cases[] = {
      {0, {a, b, "/m/0", "/m/1", "/m/2"}}, {1, {"/m/0", a, b, "/m/1", "/m/2"}},
      {2, {"/m/0", "/m/1", a, b, "/m/2"}}, {3, {"/m/0", "/m/1", "/m/2", a, b}},
      {7, {"/m/0", "/m/1", "/m/2", a, b}}, {kAtTheEnd, {"/m/0", "/m/1", "/m/2", a, b}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.before);
    TDocument rows;
    for (const char* location : {"/m/0", "/m/1", "/m/2"}) {
      TFieldTexts texts{};
      texts[TField::location] = location;
      rows.append(TTrack(testing::named("x", texts), rsUntouched));
    }
    // The result counts rows added, not paths given: 2 for the four paths dropped.
    EXPECT_EQ(addDroppedFiles(dropped, rows, TRulesMode::modern, c.before), 2u);
    std::vector<std::string> locations;
    for (const TTrack& row : rows.tracks()) locations.emplace_back(row.location());
    EXPECT_EQ(locations, c.expected);
  }
}

TEST(AddFile, AFileThatStopsADropAtAPlaceGetsItsRowThere) {
  TTempDir dir;
  const std::string a = dir.file("a.mp3"), locked = dir.file("locked.mp3"), c = dir.file("c.mp3");
  for (const std::string& path : {a, locked, c}) testing::writeFile(path, std::string(200, 'x'));
  ASSERT_EQ(::chmod(locked.c_str(), 0), 0);
  EXPECT_TRUE(testing::runUnprivileged([&] {
    TDocument rows;
    rows.append(TTrack(testing::named("first.mp3", {}), rsUntouched));
    rows.append(TTrack(testing::named("last.mp3", {}), rsUntouched));
    try {
      addDroppedFiles({a, locked, c}, rows, TRulesMode::historic, 1);
      return false;
    } catch (const TSystemError&) {
    }
    // The drop starts at index 1, so a lands there and the locked file at 2, which moves
    // "last.mp3" from 1 to 3. Four rows in all means that c was never added.
    return rows.count() == 4 && rows.track(0).fileName() == "first.mp3" &&
           rows.track(1).location() == a && rows.track(2).location() == locked &&
           rows.track(2).field(TField::genre) == "Unknown" &&
           rows.track(3).fileName() == "last.mp3";
  }));
}

}  // namespace
}  // namespace tunevine
