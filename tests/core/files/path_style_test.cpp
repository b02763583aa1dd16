/*
 * Pins down how paths are split, joined and captioned by string rules alone, with the style passed
 * in by the caller, so Windows paths are tested on any platform and no file is touched. The
 * splitting functions run over one shared table, while joining and captions have tests of their
 * own.
 */
#include "core/files/path_style.h"

#include <gtest/gtest.h>

namespace tunevine {
namespace {

// In each row folderWithSeparator followed by namePart gives the path back. folder drops the final
// separator, "sub\" becoming "sub", except where that would change the meaning: the roots "C:\",
// "\" and "/" stay whole, and so does "C:".
struct PathCase {
  PathStyle style;
  const char* path;
  // In the Windows rows a drive letter decides: "C:drive.mp3" counts as absolute without a
  // backslash, while "\root.mp3" and a server share do not.
  bool absolute;
  const char* namePart;
  const char* folderWithSeparator;
  const char* folder;
};

TEST(PathStyle, ReadsPathsByTheirStyle) {
  const PathCase cases[] = {
      {PathStyle::windows, "D:\\lists\\my.m3u", true, "my.m3u", "D:\\lists\\", "D:\\lists"},
      {PathStyle::windows, "C:\\music\\a.mp3", true, "a.mp3", "C:\\music\\", "C:\\music"},
      {PathStyle::windows, "C:\\a.mp3", true, "a.mp3", "C:\\", "C:\\"},
      {PathStyle::windows, "sub\\b.mp3", false, "b.mp3", "sub\\", "sub"},
      {PathStyle::windows, "\\\\server\\share\\c.mp3", false, "c.mp3", "\\\\server\\share\\",
       "\\\\server\\share"},
      {PathStyle::windows, "\\root.mp3", false, "root.mp3", "\\", "\\"},
      {PathStyle::windows, "C:drive.mp3", true, "drive.mp3", "C:", "C:"},
      {PathStyle::windows, "a/b.mp3", false, "a/b.mp3", "", ""},
      {PathStyle::posix, "/home/u/my.m3u", true, "my.m3u", "/home/u/", "/home/u"},
      {PathStyle::posix, "/a.mp3", true, "a.mp3", "/", "/"},
      {PathStyle::posix, "sub/b.mp3", false, "b.mp3", "sub/", "sub"},
      {PathStyle::posix, "C:\\music\\a.mp3", false, "C:\\music\\a.mp3", "", ""},
      {PathStyle::posix, "what?:*.mp3", false, "what?:*.mp3", "", ""},
      {PathStyle::posix, "", false, "", "", ""},
  };
  for (const PathCase& c : cases) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(isAbsolutePath(c.style, c.path), c.absolute);
    EXPECT_EQ(namePartOf(c.style, c.path), c.namePart);
    EXPECT_EQ(folderWithSeparatorOf(c.style, c.path), c.folderWithSeparator);
    EXPECT_EQ(folderOf(c.style, c.path), c.folder);
  }
}

TEST(PathStyle, JoinsWithOneSeparator) {
  EXPECT_EQ(joinPath(PathStyle::windows, "D:\\lists", "a.mp3"), "D:\\lists\\a.mp3");
  // The folder already ends in its separator here, so none is added; "D:\\a.mp3" with two
  // backslashes would be the mistake.
  EXPECT_EQ(joinPath(PathStyle::windows, "D:\\", "a.mp3"), "D:\\a.mp3");
  EXPECT_EQ(joinPath(PathStyle::posix, "/music", "a.mp3"), "/music/a.mp3");
  EXPECT_EQ(joinPath(PathStyle::posix, "/", "a.mp3"), "/a.mp3");
  EXPECT_EQ(separatorOf(PathStyle::posix), '/');
  EXPECT_EQ(separatorOf(PathStyle::windows), '\\');
}

// The search for a separator leaves out the last character. For "C:\music\dir\" it therefore stops
// at the backslash before "dir" and gives "dir\", where a cut at the very last separator would
// leave an empty caption.
TEST(PathStyle, CaptionOfPathLineSkipsTheFinalCharacter) {
  struct Case {
    PathStyle style;
    const char* line;
    const char* caption;
  };
  const Case cases[] = {
      {PathStyle::windows, "C:\\music\\a.mp3", "a.mp3"},
      {PathStyle::windows, "sub\\b.mp3", "b.mp3"},
      {PathStyle::windows, "C:\\music\\dir\\", "dir\\"},  // a final "\" stays in the caption
      {PathStyle::windows, "C:a.mp3", "C:a.mp3"},         // only "\" counts here, not ":"
      {PathStyle::windows, "\\", "\\"},
      {PathStyle::posix, "/music/a.mp3", "a.mp3"},
      {PathStyle::posix, "/music/dir/", "dir/"},
      {PathStyle::posix, "plain.mp3", "plain.mp3"},
      {PathStyle::posix, "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    EXPECT_EQ(captionOfPathLine(c.style, c.line), c.caption);
  }
}

}  // namespace
}  // namespace tunevine
