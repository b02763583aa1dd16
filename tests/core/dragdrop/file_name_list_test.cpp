/*
 * Checks the order of the name list and its removal of repeats, seen through TDragFilesSrc.
 * Sorting ignores case under both path styles. The style decides what counts as a repeat: a name
 * equal but for case on windows, only a byte-equal one on posix. One test changes the process-wide
 * locale and has to put it back.
 */
#include "core/dragdrop/file_name_list.h"

#include <gtest/gtest.h>

#include <clocale>
#include <string>
#include <vector>

#include "core/dragdrop/drag_files_src.h"

namespace tunevine {
namespace {

using TNames = std::vector<std::string>;

TNames offeredAfterAdding(PathStyle style, const TNames& added) {
  TDragFilesSrc source(style);
  for (const std::string& name : added) source.AddFileName(name);
  EXPECT_EQ(source.FileCount(), source.fileNames().size());
  return source.fileNames();
}

TEST(FileNameList, KeepsNamesSortedIgnoringCaseAndLeavesOutRepeatsByThePathStyle) {
  struct TCase {
    const char* what;
    PathStyle style;
    TNames added;
    TNames offered;
  };
  // On posix, names equal but for case are ordered by their bytes: A is 0x41 and a is 0x61, so
  // /m/A.mp3 comes before /m/a.mp3, and both come before the b pair.
  const TCase cases[] = {
      {"windows: a name equal but for case is the same file",
       PathStyle::windows,
       {"C:\\b.mp3", "C:\\A.mp3", "c:\\a.MP3"},
       {"C:\\A.mp3", "C:\\b.mp3"}},
      {"windows: the spelling added first stays",
       PathStyle::windows,
       {"c:\\a.MP3", "C:\\A.mp3"},
       {"c:\\a.MP3"}},
      {"posix: names equal but for case are two files, in byte order whatever came first",
       PathStyle::posix,
       {"/m/b.mp3", "/m/a.mp3", "/m/A.mp3", "/m/B.mp3"},
       {"/m/A.mp3", "/m/a.mp3", "/m/B.mp3", "/m/b.mp3"}},
      {"posix: only a byte-equal name repeats",
       PathStyle::posix,
       {"/m/a.mp3", "/m/a.mp3", "/m/A.mp3", "/m/A.mp3"},
       {"/m/A.mp3", "/m/a.mp3"}},
      {"windows: the empty name comes first and is held once",
       PathStyle::windows,
       {"b", "", "A", ""},
       {"", "A", "b"}},
      {"posix: the empty name comes first and is held once",
       PathStyle::posix,
       {"b", "", "A", ""},
       {"", "A", "b"}},
      {"case is ignored before length decides", PathStyle::posix, {"ab", "AA"}, {"AA", "ab"}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(offeredAfterAdding(c.style, c.added), c.offered);
  }
}

TEST(FileNameList, ClearFilesEmptiesTheListForTheNextFill) {
  TDragFilesSrc source(PathStyle::posix);
  source.AddFileName("/m/a.mp3");
  source.AddFileName("/m/b.mp3");
  source.ClearFiles();
  EXPECT_EQ(source.FileCount(), 0u);
  source.AddFileName("/m/b.mp3");
  EXPECT_EQ(source.fileNames(), TNames{"/m/b.mp3"});
}

TEST(FileNameList, FoldsCaseBeyondAsciiInAUtf8Locale) {
  const char* old = std::setlocale(LC_ALL, nullptr);
  // Copied at once, because the string setlocale returns may be overwritten by a later call. A
  // failed change leaves the locale as it was, so the skip has nothing to restore.
  const std::string saved = old ? old : "C";
  if (std::setlocale(LC_ALL, "C.UTF-8") == nullptr) GTEST_SKIP() << "no C.UTF-8 locale here";
  const std::string upper = "/m/\xc3\x84rger.mp3";  // Ärger
  const std::string lower = "/m/\xc3\xa4rger.mp3";  // ärger
  const std::string later = "/m/\xc3\x96l.mp3";     // Öl
  // Ä and ä fold to the same letter, so windows keeps only lower, which was added before upper. On
  // posix both stay, and their second byte decides the order: 0x84 before 0xa4.
  EXPECT_EQ(offeredAfterAdding(PathStyle::windows, {later, lower, upper}), (TNames{lower, later}));
  EXPECT_EQ(offeredAfterAdding(PathStyle::posix, {lower, upper}), (TNames{upper, lower}));
  std::setlocale(LC_ALL, saved.c_str());
}

}  // namespace
}  // namespace tunevine
