/*
 * Checks the exact bytes and the state of the folder that writeListFile and saveas leave behind. A
 * test builds a TDocument, saves it into a fresh TTempDir and compares the file's text, or the
 * error's message, with what is expected. Where the format should survive a round trip, the saved
 * list goes through loadListFile and is compared field by field. Other tests put something at the
 * target first, such as an old list, a link, a folder or a read-only file, and then check what
 * became of it; entriesIn shows whether a stray file stayed beside the list.
 */
#include "core/playlist/list_writer.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "core/app/system_error.h"
#include "core/playlist/list_reader.h"
#include "support/temp_dir.h"
#include "support/track_edits.h"

namespace tunevine {
namespace {

using testing::readFile;
using testing::TTempDir;
using testing::writeFile;

// Besides the length, artist, title and location it fills five more texts with fixed values and
// gives the row the status rsMoved. None of these belongs in a saved list, so a writer that let
// one out would fail the exact comparisons below.
TTrack makeRow(std::string_view length, std::string_view artist, std::string_view title,
               std::string_view location) {
  TFieldTexts items{{"", length, artist, title, "TAG", "Album", "1999", "Note", "Rock", location}};
  return TTrack(testing::named("caption", items), rsMoved);
}

// Counts one level only and leaves out "." and "..", so a subfolder adds one whatever it holds.
std::size_t entriesIn(const std::string& folder) {
  std::size_t count = 0;
  for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(folder)) ++count;
  return count;
}

// The mask drops the file type and keeps the permission, setuid, setgid and sticky bits. A failed
// stat gives 0, which cannot be told from a file with no permissions at all.
mode_t modeOf(const std::string& path) {
  struct stat info;
  return ::stat(path.c_str(), &info) == 0 ? info.st_mode & 07777 : 0;
}

TEST(ListWriter, WritesHeaderAndEntriesWithCrLf) {
  TTempDir dir;
  TDocument rows;
  rows.append(makeRow("215", "Some Band", "Some Song", "/music/a.mp3"));
  // The removed row stands between written ones, so the expected text also shows that skipping it
  // leaves no gap.
  TTrack removed = makeRow("1", "Gone", "Row", "/music/removed.mp3");
  removed.setRemoved(true);
  rows.append(removed);
  // With all three texts empty the punctuation stays: the line is "#EXTINF:, - ". The selected and
  // checked marks leave no trace in the file.
  TTrack marked = makeRow("", "", "", "/music/empty fields.mp3");
  marked.setSelected(true);
  marked.setChecked(true);
  rows.append(marked);
  // A backslash and a byte that is not valid UTF-8 must come out unchanged: a Location is written
  // as bytes, not converted.
  rows.append(makeRow("-1", "AC-DC", "Song", "relative\\odd\xff.mp3"));

  writeListFile(dir.file("out.m3u"), rows);
  EXPECT_EQ(readFile(dir.file("out.m3u")),
            "#EXTM3U\r\n"
            "#EXTINF:215,Some Band - Some Song\r\n/music/a.mp3\r\n"
            "#EXTINF:, - \r\n/music/empty fields.mp3\r\n"
            "#EXTINF:-1,AC-DC - Song\r\nrelative\\odd\xff.mp3\r\n");
}

TEST(ListWriter, EmptyListIsTheHeaderAlone) {
  TTempDir dir;
  writeListFile(dir.file("empty.m3u"), TDocument());
  EXPECT_EQ(readFile(dir.file("empty.m3u")), "#EXTM3U\r\n");
}

TEST(ListWriter, WhatIsWrittenReadsBackTheSame) {
  TTempDir dir;
  TDocument rows;
  rows.append(makeRow("215", "Some Band", "Some Song", dir.file("a.mp3")));
  // An empty artist gives "#EXTINF:, - Only Title", and the next row an empty title; the reader
  // must split both at the separator and return the empty side as empty.
  rows.append(makeRow("", "", "Only Title", dir.file("sub/b.mp3")));
  rows.append(makeRow("5", "Artist", "", "/elsewhere/c.mp3"));
  rows.append(makeRow("", "", "", "/x/d.mp3"));
  writeListFile(dir.file("round.m3u"), rows);

  TDocument back;
  ASSERT_EQ(loadListFile(dir.file("round.m3u"), back).outcome, TReadOutcome::ok);
  ASSERT_EQ(back.count(), rows.count());
  for (std::size_t i = 0; i < rows.count(); ++i) {
    SCOPED_TRACE(i);
    for (TField f : {TField::length, TField::artist, TField::title, TField::location}) {
      EXPECT_EQ(back.track(i).field(f), rows.track(i).field(f));
    }
    for (TField f : {TField::id, TField::album, TField::year, TField::comment, TField::genre}) {
      EXPECT_EQ(back.track(i).field(f), "");
    }
    // The rows were saved as rsMoved, so this status comes from the reading, not from the list.
    EXPECT_EQ(back.track(i).status(), rsDeleted);
  }
}

TEST(ListWriter, SaveasMakesTheFileCurrentOnlyWhenWritten) {
  TTempDir dir;
  TDocument rows;
  rows.append(makeRow("1", "A", "T", "/m/a.mp3"));
  TRunState state;
  state.ListFileName = "/old/name.m3u";
  state.ListSaved = false;

  // The failing save goes first: once a save has succeeded, ListSaved is true and could no longer
  // show that a failure left it alone.
  EXPECT_THROW(saveas(dir.file("no/such/folder/x.m3u"), rows, state), TSystemError);
  EXPECT_EQ(state.ListFileName, "/old/name.m3u");
  EXPECT_FALSE(state.ListSaved);

  saveas(dir.file("x.m3u"), rows, state);
  EXPECT_EQ(state.ListFileName, dir.file("x.m3u"));
  EXPECT_TRUE(state.ListSaved);
}

TEST(ListWriter, FailuresNameTheFileAndTheReason) {
  TTempDir dir;
  TDocument rows;
  const std::string inMissingFolder = dir.file("missing/x.m3u");
  try {
    writeListFile(inMissingFolder, rows);
    FAIL() << "no error";
  } catch (const TSystemError& error) {
    EXPECT_EQ(std::string(error.what()),
              "Cannot create file \"" + inMissingFolder + "\". No such file or directory");
  }
  // A folder that bears a list's name: the save must report it and not put a file in its place.
  testing::makeFolder(dir.file("folder.m3u"));
  try {
    writeListFile(dir.file("folder.m3u"), rows);
    FAIL() << "no error";
  } catch (const TSystemError& error) {
    EXPECT_NE(std::string(error.what()).find("Is a directory"), std::string::npos);
  }
  EXPECT_THROW(writeListFile("", rows), TSystemError);
  EXPECT_EQ(entriesIn(dir.path()), 1u);  // only the folder: no temporary file left behind
}

TEST(ListWriter, ReplacesAnExistingFileWholeAndKeepsItsMode) {
  TTempDir dir;
  const std::string list = dir.file("keep.m3u");
  writeFile(list, "old content that is longer than the new one\r\n");
  ASSERT_EQ(::chmod(list.c_str(), 0640), 0);
  // A program reading the old list meanwhile goes on reading it whole.
  const int reader = ::open(list.c_str(), O_RDONLY);
  ASSERT_GE(reader, 0);
  TDocument rows;
  writeListFile(list, rows);
  EXPECT_EQ(readFile(list), "#EXTM3U\r\n");
  EXPECT_EQ(modeOf(list), 0640u);
  char old[64] = {};
  // The open descriptor still leads to the old file after the new one has taken its name. All 45
  // old bytes must be there; a list written in place would give the 9 bytes of the header instead.
  // The zeroed buffer is longer than the text, which ends the string for the comparison below.
  EXPECT_EQ(::pread(reader, old, sizeof old, 0), 45);
  EXPECT_STREQ(old, "old content that is longer than the new one\r\n");
  ::close(reader);
  EXPECT_EQ(entriesIn(dir.path()), 1u);
}

TEST(ListWriter, ASymlinkedListIsReplacedAtItsTarget) {
  TTempDir dir;
  testing::makeFolder(dir.file("real"));
  writeFile(dir.file("real/list.m3u"), "old");
  ASSERT_EQ(::symlink("real/list.m3u", dir.file("link.m3u").c_str()), 0);
  // The chain is chain.m3u to link.m3u to real/list.m3u. Each relative target counts from the
  // folder its link is in.
  ASSERT_EQ(::symlink("link.m3u", dir.file("chain.m3u").c_str()), 0);
  // The target does not exist yet, so a save through this link has to create real/new.m3u.
  ASSERT_EQ(::symlink("real/new.m3u", dir.file("dangling.m3u").c_str()), 0);
  TDocument rows;

  writeListFile(dir.file("chain.m3u"), rows);
  // is_symlink looks at the name itself; a save that renamed its file over the link would have
  // left a regular file here.
  EXPECT_TRUE(std::filesystem::is_symlink(dir.file("chain.m3u")));
  EXPECT_TRUE(std::filesystem::is_symlink(dir.file("link.m3u")));
  EXPECT_EQ(readFile(dir.file("real/list.m3u")), "#EXTM3U\r\n");

  writeListFile(dir.file("dangling.m3u"), rows);
  EXPECT_TRUE(std::filesystem::is_symlink(dir.file("dangling.m3u")));
  EXPECT_EQ(readFile(dir.file("real/new.m3u")), "#EXTM3U\r\n");
}

// Permission checks run without root's rights, where they mean what they mean to a user.
// The refusal leaves the old file as it was and nothing else in the folder.
TEST(ListWriter, AFileTheUserMayNotWriteIsNotReplaced) {
  TTempDir dir;
  const std::string list = dir.file("list.m3u");
  writeFile(list, "precious");
  ASSERT_EQ(::chmod(list.c_str(), 0444), 0);
  // Anyone may create and rename files in this folder, and a rename asks nothing of the file it
  // replaces. So only the list's own mode, 0444, can be the ground for the refusal.
  ASSERT_EQ(::chmod(dir.path().c_str(), 0777), 0);
  TDocument rows;
  const bool refused = testing::runUnprivileged([&] {
    try {
      writeListFile(list, rows);
      return false;
    } catch (const TSystemError& error) {
      // A save that fails for another reason gives false too, so it does not pass for the expected
      // refusal.
      return std::string(error.what()).find("Permission denied") != std::string::npos;
    }
  });
  EXPECT_TRUE(refused);
  EXPECT_EQ(readFile(list), "precious");
  EXPECT_EQ(entriesIn(dir.path()), 1u);
}

// One such byte in one text alone is found, first or last of the row's texts, whether the
// caption is kept as the tail of the Location or as a text of its own.
TEST(ListWriter, ALineBreakingByteInAnyOneInfoTextIsFound) {
  struct TCase {
    const char* length;
    const char* artist;
    const char* title;
    const char* line;
  };
  // The byte stands first in the length, first in the artist and last in the title. In each
  // expected line one blank takes its place.
  const TCase cases[] = {
      {"\r1", "A", "T", "#EXTINF: 1,A - T"},
      {"1", "\nA", "T", "#EXTINF:1, A - T"},
      {"1", "A", "T\x1a", "#EXTINF:1,A - T "},
  };
  for (const char* caption : {"a.mp3", "caption"}) {
    for (const TCase& c : cases) {
      SCOPED_TRACE(std::string(caption) + " " + c.line);
      TTempDir dir;
      TDocument rows;
      TFieldTexts items{{"", c.length, c.artist, c.title, "", "", "", "", "", "/m/a.mp3"}};
      rows.append(TTrack(testing::named(caption, items), rsUntouched));
      const std::string list = dir.file("out.m3u");
      writeListFile(list, rows);
      EXPECT_EQ(readFile(list), std::string("#EXTM3U\r\n") + c.line + "\r\n/m/a.mp3\r\n");
    }
  }
}

TEST(ListWriter, InfoTextsWriteLineBreakingBytesAsBlanks) {
  TTempDir dir;
  TDocument rows;
  // Each byte becomes one blank, with no merging or trimming: the CR and LF after "ist" give two,
  // and with the separator's own blank three stand before the dash.
  rows.append(makeRow("1\r2", "Art\nist\r\n", "\x1aTi\x1atle\x1a", "/m/a.mp3"));
  const std::string list = dir.file("out.m3u");
  writeListFile(list, rows);
  EXPECT_EQ(readFile(list), "#EXTM3U\r\n#EXTINF:1 2,Art ist   -  Ti tle \r\n/m/a.mp3\r\n");

  TDocument back;
  ASSERT_EQ(loadListFile(list, back).outcome, TReadOutcome::ok);
  ASSERT_EQ(back.count(), 1u);
  EXPECT_EQ(back.track(0).field(TField::length), "1 2");
  // The separator takes just one blank from each side, so the artist keeps its two at the end and
  // the title its one in front.
  EXPECT_EQ(back.track(0).field(TField::artist), "Art ist  ");
  EXPECT_EQ(back.track(0).field(TField::title), " Ti tle ");
  EXPECT_EQ(back.track(0).location(), "/m/a.mp3");
}

// A line break or Ctrl+Z in a Location cannot be read back from a line-based file: the
// save stops before anything is written, naming the list and the row's file.
TEST(ListWriter, ALocationThatNoLineCanHoldStopsTheSave) {
  struct Case {
    std::string location;
    const char* shown;
    const char* byte;
  };
  // Ctrl+Z is written in octal because a hexadecimal escape would take the "b" after it as another
  // digit.
  const Case cases[] = {
      {"/m/a\rb.mp3", "/m/a\\rb.mp3", "a CR"},
      {"/m/a\nb.mp3", "/m/a\\nb.mp3", "an LF"},
      {"/m/a\032b.mp3", "/m/a^Zb.mp3", "a Ctrl+Z"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.shown);
    TTempDir dir;
    const std::string list = dir.file("list.m3u");
    writeFile(list, "old text");
    TDocument rows;
    // The sound row comes first, so a save that checked rows only while replacing the list would
    // already have lost the old text at the second.
    rows.append(makeRow("1", "A", "T", "/m/fine.mp3"));
    rows.append(makeRow("2", "B", "U", c.location));
    try {
      writeListFile(list, rows);
      FAIL() << "no error";
    } catch (const TSystemError& error) {
      const std::string message = error.what();
      EXPECT_NE(message.find("\"" + list + "\""), std::string::npos) << message;
      EXPECT_NE(message.find(std::string("\"") + c.shown + "\" holds " + c.byte), std::string::npos)
          << message;
    }
    EXPECT_EQ(readFile(list), "old text");
    EXPECT_EQ(entriesIn(dir.path()), 1u);
    // A row with the removed mark is not written, so it stops nothing.
    testing::changeTrack(rows, 1, [](TTrack& row) { row.setRemoved(true); });
    EXPECT_NO_THROW(writeListFile(list, rows));
  }
}

}  // namespace
}  // namespace tunevine
