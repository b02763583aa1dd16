// Symbolic links among the files of a move: each still names its file afterwards, and the
// rows follow them.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "core/fileops/file_test.h"
#include "core/fileops/row_file_rules.h"
#include "core/fileops/transfer_engine.h"
#include "core/files/path_style.h"
#include "core/intake/audio_file_row.h"
#include "support/track_edits.h"
#include "transfer_fixture.h"

namespace tunevine {
namespace {

using namespace tunevine::testing;

// readlink() writes no terminating zero, so the string is built from the returned size. It fails
// for a missing path and for a plain file alike, and the text given then matches none of the
// expected ones.
std::string linkTextOf(const std::string& path) {
  char text[4096];
  const ssize_t size = ::readlink(path.c_str(), text, sizeof text);
  return size < 0 ? std::string("(no link)") : std::string(text, static_cast<std::size_t>(size));
}

TEST(TransferLinks, AMovedLinkStillNamesItsFileAndItsRowFollows) {
  TTempDir dir;
  const std::string song = dir.file("music/album/song.mp3");
  makeFolder(dir.file("music/album"));
  writeFile(song, "song");
  for (const char* folder : {"list", "backup/deeper", "real"}) makeFolder(dir.file(folder));
  ASSERT_EQ(::symlink("real", dir.file("alias").c_str()), 0);  // a folder reached by a link
  ASSERT_EQ(::symlink("music/album", dir.file("linked").c_str()), 0);

  struct TCase {
    const char* link;
    std::string text;
    const char* folder;
    std::string movedText;
  };
  // A relative text is worked out again from the folder the link really ends up in. From list to
  // backup/deeper is one level further down, so one more "../" is needed. The folder alias is
  // itself a link to real, so "song.mp3" becomes the way from real to the album. The text through
  // linked comes out with the folder behind that link, and an absolute text stays as it was.
  const TCase cases[] = {
      {"list/relative.mp3", "../music/album/song.mp3", "backup/deeper",
       "../../music/album/song.mp3"},
      {"list/absolute.mp3", song, "backup", song},
      {"music/album/beside.mp3", "song.mp3", "alias", "../music/album/song.mp3"},
      {"list/through.mp3", "../linked/song.mp3", "backup", "../music/album/song.mp3"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.link);
    const std::string link = dir.file(c.link);
    const std::string folder = dir.file(c.folder);
    ASSERT_EQ(::symlink(c.text.c_str(), link.c_str()), 0);
    TDocument rows;
    rows.append(
        audioFileRow(std::string(namePartOf(kNativePathStyle, link)), link, rsUntouched, {}));
    testing::changeTrack(rows, 0, [](TTrack& row) { row.setSelected(true); });
    TScriptedClashes none;
    TRecordingProgress progress;
    const TFileRequest request = moveRequest(rows, TRowQualifier::selected, folder);
    const TTransferReport report = runTransfer(request, none.question(), progress);
    // Runs after the transfer, with the same mark and folder as the request, because it judges by
    // what is on the disk now.
    settleAfterMove(rows, TRowQualifier::selected, folder, diskFileTest());

    const std::string moved = folder + "/" + std::string(namePartOf(kNativePathStyle, link));
    EXPECT_TRUE(report.allDone());
    // Shows that a link arrived and not a copy of the song; readFile() follows links and could not
    // tell the two apart.
    EXPECT_EQ(linkTextOf(moved), c.movedText);
    EXPECT_EQ(readFile(moved), "song");
    // exists() uses lstat(), so even a link left behind with a broken target would be seen.
    EXPECT_FALSE(exists(link));
    EXPECT_EQ(rows.track(0).status(), rsMoved);
    EXPECT_EQ(rows.track(0).location(), moved);
  }
  // The moves took the links and left the song itself in place.
  EXPECT_EQ(readFile(song), "song");
}

// A link that replaces a file on the answer names its file just the same.
TEST(TransferLinks, ALinkReplacingAFileStillNamesItsFile) {
  TTempDir dir;
  makeFolder(dir.file("music"));
  makeFolder(dir.file("list"));
  makeFolder(dir.file("backup"));
  writeFile(dir.file("music/song.mp3"), "song");
  writeFile(dir.file("backup/link.mp3"), "in the way");
  ASSERT_EQ(::symlink("../music/song.mp3", dir.file("list/link.mp3").c_str()), 0);
  TScriptedClashes clashes({TClashAnswer::replace});
  TRecordingProgress progress;
  const TTransferReport report =
      runTransfer({TFileWorkKind::move, {dir.file("list/link.mp3")}, dir.file("backup")},
                  clashes.question(), progress);
  EXPECT_TRUE(report.allDone());
  EXPECT_EQ(clashes.asked.size(), 1u);
  // list and backup lie at the same depth, so the relative text is right unchanged.
  EXPECT_EQ(linkTextOf(dir.file("backup/link.mp3")), "../music/song.mp3");
  EXPECT_EQ(readFile(dir.file("backup/link.mp3")), "song");
  // Nothing else remains in the folder, so no temporary name is left from the replacing.
  EXPECT_EQ(namesIn(dir.file("backup")), std::vector<std::string>{"link.mp3"});
  EXPECT_EQ(namesIn(dir.file("list")), std::vector<std::string>{});
}

}  // namespace
}  // namespace tunevine
