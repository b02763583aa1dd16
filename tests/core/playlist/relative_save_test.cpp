// Lists saved with paths relative to their folder open with the same files, wherever the
// music and the list sit and however the music is reached.
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "core/playlist/list_locations.h"
#include "core/playlist/list_reader.h"
#include "core/playlist/list_writer.h"
#include "support/temp_dir.h"
#include "support/track_edits.h"

namespace tunevine {
namespace {

using testing::TTempDir;

TTrack rowAt(const std::string& location) {
  TFieldTexts items{};
  items[TField::location] = location;
  return TTrack(testing::named(namePartOf(PathStyle::posix, location), items), rsUntouched);
}

// The path lines of a saved .m3u list.
std::vector<std::string> pathLines(const std::string& list) {
  std::vector<std::string> lines;
  const std::string text = testing::readFile(list);
  std::size_t at = 0;
  while (at < text.size()) {
    const std::size_t end = text.find("\r\n", at);
    const std::string line = text.substr(at, end - at);
    if (!line.starts_with('#')) lines.push_back(line);
    at = end + 2;
  }
  return lines;
}

TEST(RelativeSave, ReopensWithTheSameFiles) {
  TTempDir dir;
  testing::makeFolder(dir.file("music"));
  testing::makeFolder(dir.file("music/album"));
  testing::makeFolder(dir.file("lists"));
  testing::makeFolder(dir.file("lists/deep"));
  testing::writeFile(dir.file("music/album/a.mp3"), "a");
  testing::writeFile(dir.file("music/album/real.mp3"), "r");
  testing::writeFile(dir.file("lists/here.mp3"), "h");
  // A library reached through a link, and a file that is a link to another.
  ASSERT_EQ(::symlink(dir.file("music").c_str(), dir.file("library").c_str()), 0);
  ASSERT_EQ(::symlink("real.mp3", dir.file("music/album/linked.mp3").c_str()), 0);

  struct TCase {
    const char* list;
    std::vector<std::string> files;
    std::vector<std::string> lines;
  } cases[] = {
      {"lists/mix.m3u",
       {dir.file("music/album/a.mp3"), dir.file("lists/here.mp3")},
       {"../music/album/a.mp3", "here.mp3"}},
      {"lists/deep/mix.m3u",
       {dir.file("library/album/a.mp3"), dir.file("music/album/linked.mp3")},
       {"../../music/album/a.mp3", "../../music/album/linked.mp3"}},
      {"music/mix.m3u", {dir.file("library/album/linked.mp3")}, {"album/linked.mp3"}},
      // The only ancestor in common is the root: the path stays absolute.
      {"lists/mix.m3u", {"/usr/bin/env"}, {"/usr/bin/env"}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.list);
    TDocument rows;
    for (const std::string& file : c.files) rows.append(rowAt(file));
    const std::string list = dir.file(c.list);
    writeListFile(list, rows, TNonRegularTarget::refuse,
                  TListTextForm(TLocationForm::relativeToList));
    EXPECT_EQ(pathLines(list), c.lines);
    TDocument reopened;
    const TLoadResult loaded = loadListFile(list, reopened);
    ASSERT_EQ(loaded.outcome, TReadOutcome::ok);
    ASSERT_EQ(reopened.count(), c.files.size());
    for (std::size_t i = 0; i < reopened.count(); ++i) {
      EXPECT_EQ(reopened.track(i).status(), rsUntouched) << reopened.track(i).location();
      // The same file: a link keeps its own name.
      EXPECT_EQ(reopened.track(i).fileName(), namePartOf(PathStyle::posix, c.files[i]));
    }
    // A list read with relative paths is kept relative by the next save.
    EXPECT_EQ(locationFormOf(loaded.facts), c.lines.front().starts_with('/')
                                                ? TLocationForm::absolute
                                                : TLocationForm::relativeToList);
  }
}

}  // namespace
}  // namespace tunevine
