/*
 * Runs the command line through runCli and checks exit status, standard output and standard error,
 * mostly byte for byte, along with the lists that -o writes. Expected texts are built from the
 * temporary folder's own paths, because a printed row ends with the track's full path. A printed
 * row is one line of tab-separated fields: the status name, the caption, then nine more texts.
 * Tests about names without a folder change into their fixture's folder before the first run, and
 * those about file permissions do their runs inside runUnprivileged, since root is not held back
 * by mode bits.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "cli/row_line_format.h"
#include "support/cli_run.h"
#include "support/current_folder_test.h"
#include "support/tag_block.h"
#include "support/temp_dir.h"
#include "support/track_edits.h"

namespace tunevine::cli {
namespace {

using namespace std::string_literals;
using tunevine::testing::CliRun;
using tunevine::testing::runCli;
using tunevine::testing::TTempDir;

// Backslash, tab, line feed and carriage return become two-character escapes, while other bytes,
// even 0xff and 0x01, pass through as they are. The space before the f matters to the compiler:
// without it, \x01f would be read as a single hex escape.
TEST(RowLineFormat, EscapesOnlyTheFourBytes) {
  std::string line;
  appendEscapedField(line, "a\\b\tc\nd\re\xff\x01 f"s);
  EXPECT_EQ(line, "a\\\\b\\tc\\nd\\re\xff\x01 f"s);

  // The first of the ten texts is left empty here, yet the line shows a.mp3 in that place, taken
  // from the name given to named(). The tab inside the artist comes out as a backslash and a t, so
  // a raw tab in the line can still be read as a field separator.
  TFieldTexts items{{"", "1", "Art\tist", "", "", "", "", "", "", "/m/a.mp3"}};
  EXPECT_EQ(formatRowLine(TTrack(testing::named("a.mp3", items), rsNotFound)),
            "rsNotFound\ta.mp3\t1\tArt\\tist\t\t\t\t\t\t\t/m/a.mp3\n");
}

// An #EXTINF line belongs to the next name alone, so the second row has no length, artist or
// title. A track that is not on disk is reported as rsDeleted in its row, and the run still ends
// with kExitOk.
TEST(ReadCommand, PrintsRowsAndWritesThemOnRequest) {
  TTempDir dir;
  testing::writeFile(dir.file("a.mp3"), "x");
  testing::writeFile(dir.file("in.m3u"),
                     "#EXTM3U\r\n#EXTINF:215,Band - Song\r\na.mp3\r\n/nowhere/b\\c.mp3\r\n");
  const CliRun run = runCli({"read", dir.file("in.m3u"), "-o", dir.file("out.m3u")});
  EXPECT_EQ(run.status, kExitOk);
  EXPECT_EQ(run.err, "");
  // The backslash in b\c.mp3 is doubled on standard output, where fields are escaped, but stays
  // single in the written list below.
  EXPECT_EQ(run.out, "rsUntouched\ta.mp3\t215\tBand\tSong\t\t\t\t\t\t" + dir.file("a.mp3") +
                         "\n"
                         "rsDeleted\tb\\\\c.mp3\t\t\t\t\t\t\t\t\t/nowhere/b\\\\c.mp3\n");
  // The list read mixes a relative and an absolute name, and the copy gets absolute paths for
  // both. The row without details still gets an #EXTINF line, with its texts empty.
  EXPECT_EQ(testing::readFile(dir.file("out.m3u")),
            "#EXTM3U\r\n#EXTINF:215,Band - Song\r\n" + dir.file("a.mp3") +
                "\r\n#EXTINF:, - \r\n/nowhere/b\\c.mp3\r\n");
}

// -o picks the form by OUT's extension; read takes each form back to the same rows.
TEST(ReadCommand, WritesAndReadsPlsAndXspfByExtension) {
  TTempDir dir;
  testing::writeFile(dir.file("a b.mp3"), "x");
  testing::writeFile(dir.file("in.m3u"), "#EXTM3U\n#EXTINF:215,Band - Song\na b.mp3\n");
  const CliRun first = runCli({"read", dir.file("in.m3u")});
  ASSERT_EQ(first.status, kExitOk);
  // The upper-case PLS shows that the case of the extension does not matter. Only the start of
  // each file is compared here; the rest is covered by reading it back.
  const std::pair<const char*, const char*> forms[] = {
      {"out.PLS", "[playlist]\nFile1="}, {"out.xspf", "<?xml"}, {"out.m3u8", "#EXTM3U\r\n"}};
  for (const auto& [name, start] : forms) {
    SCOPED_TRACE(name);
    const CliRun write = runCli({"read", dir.file("in.m3u"), "-o", dir.file(name)});
    EXPECT_EQ(write.status, kExitOk);
    EXPECT_TRUE(testing::readFile(dir.file(name)).starts_with(start));
    const CliRun reread = runCli({"read", dir.file(name)});
    EXPECT_EQ(reread.status, kExitOk);
    // Rows are printed with full paths whatever form the file holds, so the output for each form
    // can be compared with that of the original list. The space in the track's name has to survive
    // each form too.
    EXPECT_EQ(reread.out, first.out);
  }
}

using ReadCommandInAFolder = tunevine::testing::CurrentFolderTest;

// The list is itself named without a folder, so its folder has to come from the working directory:
// in.m3u naming sub/x.mp3 gives the fixture's folder plus sub/x.mp3. The caption is just the last
// part, x.mp3.
TEST_F(ReadCommandInAFolder, RelativeListNamesAreCompletedFromTheCurrentFolder) {
  testing::writeFile(dir_.file("in.m3u"), "#EXTM3U\nsub/x.mp3\n");
  ASSERT_EQ(::chdir(dir_.path().c_str()), 0);
  const CliRun run = runCli({"read", "in.m3u"});
  EXPECT_EQ(run.out, "rsDeleted\tx.mp3\t\t\t\t\t\t\t\t\t" + dir_.file("sub/x.mp3") + "\n");
}

// The window's texts, exactly; behind "File I/O error." a second line names the file and
// the system's reason. A device is no list, whatever it would give.
TEST(ReadCommand, ReportsFailuresWithTheTextsTheWindowShows) {
  TTempDir dir;
  testing::writeFile(dir.file("text.txt"), "hello\n");
  const CliRun wrongType = runCli({"read", dir.file("text.txt"), "-o", dir.file("out.m3u")});
  EXPECT_EQ(wrongType.status, kExitFailure);
  EXPECT_EQ(wrongType.err, "Unknown file type.\n");
  EXPECT_EQ(wrongType.out, "");
  EXPECT_FALSE(std::ifstream(dir.file("out.m3u")).good());  // nothing written after a failure

  // /dev/zero has no end, so reading it whole before judging its type would not finish.
  const CliRun endless = runCli({"read", "/dev/zero"});
  EXPECT_EQ(endless.status, kExitFailure);
  EXPECT_EQ(endless.err, "Unknown file type.\n");

  const CliRun missing = runCli({"read", dir.file("missing.m3u")});
  EXPECT_EQ(missing.status, kExitFailure);
  EXPECT_EQ(missing.err, "File I/O error.\nCannot open file \"" + dir.file("missing.m3u") +
                             "\". No such file or directory\n");

  // Linux lets a folder be opened for reading and refuses the read itself, which is why this
  // message says "Cannot read" where the missing file says "Cannot open".
  const CliRun folder = runCli({"read", dir.path()});
  EXPECT_EQ(folder.status, kExitFailure);
  EXPECT_EQ(folder.err,
            "File I/O error.\nCannot read file \"" + dir.path() + "\". Is a directory\n");
}

// -o names the real reason a target cannot be written, and the file.
TEST(ReadCommand, OutputFailuresNameTheFileAndTheReason) {
  TTempDir dir;
  testing::writeFile(dir.file("ok.m3u"), "#EXTM3U\n/m/a.mp3\n");
  testing::makeFolder(dir.file("folder"));
  testing::writeFile(dir.file("read-only.m3u"), "old");
  ASSERT_EQ(::chmod(dir.file("read-only.m3u").c_str(), 0444), 0);
  struct Case {
    std::string target;
    std::string err;
  };
  // One target for each reason: a parent folder that is missing, a target that is a folder, and a
  // file whose mode forbids writing.
  const Case cases[] = {
      {dir.file("no/dir/out.m3u"),
       "Cannot create file \"" + dir.file("no/dir/out.m3u") + "\". No such file or directory\n"},
      {dir.file("folder"), "Cannot create file \"" + dir.file("folder") + "\". Is a directory\n"},
      {dir.file("read-only.m3u"),
       "Cannot create file \"" + dir.file("read-only.m3u") + "\". Permission denied\n"},
  };
  const std::string list = dir.file("ok.m3u");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.target);
    // The lambda hands back a single bool, so a message that differs is printed inside it;
    // otherwise a failure would show only that the result was false.
    const bool reported = testing::runUnprivileged([&] {
      const CliRun run = runCli({"read", list, "-o", c.target});
      if (run.err != c.err) std::cerr << run.err;
      // The rows must have been printed even though the output file failed: a bad -o target costs
      // the copy, not the listing.
      return run.status == kExitFailure && !run.out.empty() && run.err == c.err;
    });
    EXPECT_TRUE(reported);
  }
  // The refused write must leave the old content whole, neither emptied nor partly replaced.
  EXPECT_EQ(testing::readFile(dir.file("read-only.m3u")), "old");
}

using DashedNames = tunevine::testing::CurrentFolderTest;

// "--" ends the options, so names that start with "-" can be given; "-" alone is a name.
TEST_F(DashedNames, DoubleDashEndsTheOptions) {
  // The names have to be given without a folder, as a full path would start with "/" and not put
  // the dash to the test.
  ASSERT_EQ(::chdir(dir_.path().c_str()), 0);
  testing::writeFile(dir_.file("-dash.mp3"), testing::tagBlock("Dash", "", "", "", "", 17));
  testing::writeFile(dir_.file("-list.m3u"), "#EXTM3U\n-dash.mp3\n");
  const CliRun tags = runCli({"tags", "--", "-dash.mp3"});
  EXPECT_EQ(tags.status, kExitOk);
  EXPECT_EQ(tags.out, "TAG\tDash\t\t\t\t\t17\tRock\n");

  // The word after -o is taken as its value even when it starts with a dash, so -copy.m3u may
  // stand before the "--".
  const CliRun read = runCli({"read", "-o", "-copy.m3u", "--", "-list.m3u"});
  EXPECT_EQ(read.status, kExitOk) << read.err;
  // The title stays empty although the track's tag says Dash: read shows the texts the list gives,
  // and this list gives none.
  EXPECT_EQ(read.out, "rsUntouched\t-dash.mp3\t\t\t\t\t\t\t\t\t" + dir_.file("-dash.mp3") + "\n");
  // The list read has a relative path, and so has its copy beside it.
  EXPECT_EQ(testing::readFile(dir_.file("-copy.m3u")), "#EXTM3U\r\n#EXTINF:, - \r\n-dash.mp3\r\n");

  const CliRun help = runCli({"tags", "--", "--help"});
  EXPECT_EQ(help.status, kExitOk);
  EXPECT_EQ(help.out, "\t\t\t\t\t\t147\tUnknown\n");  // a file named --help, missing
}

TEST(TagsCommand, PrintsALinePerFileAndStopsAtAnUnopenableOne) {
  TTempDir dir;
  // An ID3v1 block is 128 bytes: "TAG", then 125 more, with the title from offset 3 and the genre
  // in the last byte. Genre 200 has no name in the table, and the line shows it as 147 and
  // Unknown, just as for a missing file.
  std::string block = "TAG" + std::string(125, '\0');
  block.replace(3, 5, "Title");
  block[127] = static_cast<char>(200);
  testing::writeFile(dir.file("a.mp3"), block);
  const CliRun run = runCli({"tags", dir.file("a.mp3"), dir.file("missing.mp3")});
  EXPECT_EQ(run.status, kExitOk);
  EXPECT_EQ(run.out,
            "TAG\tTitle\t\t\t\t\t147\tUnknown\n"
            "\t\t\t\t\t\t147\tUnknown\n");

  // A missing file gets an empty line and the run goes on, but one that exists and cannot be
  // opened ends it. Of missing, locked, missing, only the first prints a line; a second line would
  // mean the run had continued past the failure.
  ASSERT_EQ(::chmod(dir.file("a.mp3").c_str(), 0000), 0);
  const std::string locked = dir.file("a.mp3");
  const bool stopped = testing::runUnprivileged([&] {
    const CliRun blocked =
        runCli({"tags", dir.file("missing.mp3"), locked, dir.file("missing.mp3")});
    return blocked.status == kExitFailure && blocked.out == "\t\t\t\t\t\t147\tUnknown\n" &&
           blocked.err == "Cannot open file \"" + locked + "\". Permission denied\n";
  });
  EXPECT_TRUE(stopped);
}

TEST(CliApp, UsageAndHelp) {
  struct Case {
    std::vector<std::string> args;
    int status;
    const char* inOut;
    const char* inErr;
  };
  // The words alone decide these results, as none of the files named is created. In the sort case
  // x and name are the values of options, which leaves no list file to sort.
  const Case cases[] = {
      {{}, kExitUsage, "", "usage: tunevine-cli COMMAND"},
      {{"--help"}, kExitOk, "usage: tunevine-cli COMMAND", ""},
      {{"read", "--help"}, kExitOk, "usage: tunevine-cli read LIST [-o OUT]", ""},
      {{"tags", "-h"}, kExitOk, "usage: tunevine-cli tags FILE...", ""},
      {{"bogus"}, kExitUsage, "", "unknown command bogus"},
      {{"read"}, kExitUsage, "", "read takes one list file"},
      {{"read", "a.m3u", "b.m3u"}, kExitUsage, "", "read takes one list file"},
      {{"read", "a.m3u", "-o"}, kExitUsage, "", "-o needs a file name"},
      {{"read", "a.m3u", "-x"}, kExitUsage, "", "unknown option -x"},
      {{"read", "-o", "x", "a.m3u", "-o", "y"}, kExitUsage, "", "-o given twice"},
      {{"refresh", "a.m3u", "--remove", "x", "-o", "y", "-o", "z"},
       kExitUsage,
       "",
       "-o given twice"},
      {{"sort", "-o", "x", "--by", "name"}, kExitUsage, "", "sort takes one list file"},
      {{"copy", "--to", "d", "a.m3u", "--to", "e"}, kExitUsage, "", "--to given twice"},
      {{"tags"}, kExitUsage, "", "tags needs at least one file"},
  };
  for (const Case& c : cases) {
    const CliRun run = runCli(c.args);
    SCOPED_TRACE(c.inOut + std::string(c.inErr));
    EXPECT_EQ(run.status, c.status);
    EXPECT_NE(run.out.find(c.inOut), std::string::npos);
    EXPECT_NE(run.err.find(c.inErr), std::string::npos);
    // An empty text is found in any string, so the search above proves nothing for a case with an
    // empty inOut. Such a case must also print nothing on standard output.
    if (*c.inOut == '\0') {
      EXPECT_EQ(run.out, "");
    }
  }
}

}  // namespace
}  // namespace tunevine::cli
