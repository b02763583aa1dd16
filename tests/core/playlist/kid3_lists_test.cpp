// Lists written by another program: kid3-cli (Debian package kid3-cli) tags real MP3 files
// made here with ffmpeg and writes its M3U, PLS and XSPF lists of them, with relative and
// with full paths; each must open whole.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "core/playlist/list_reader.h"
#include "core/playlist/list_writer.h"
#include "support/temp_dir.h"

namespace tunevine {
namespace {

using testing::TTempDir;

std::string shellQuoted(std::string_view text) {
  std::string out = "'";
  for (const char c : text) {
    if (c == '\'') {
      out += "'\\''";
    } else {
      out += c;
    }
  }
  return out + "'";
}

bool onPath(const char* program) {
  return std::system(("command -v " + std::string(program) + " >/dev/null 2>&1").c_str()) == 0;
}

bool run(const std::string& command) {
  return std::system((command + " >/dev/null 2>&1").c_str()) == 0;
}

struct Track {
  const char* file;
  int seconds;
  const char* artist;
  const char* title;
};

TEST(Kid3Lists, ListsKid3WritesOpenWhole) {
  for (const char* tool : {"kid3-cli", "ffmpeg"}) {
    if (!onPath(tool)) {
      GTEST_SKIP() << tool << " is not installed (Debian package " << tool
                   << "); scripts/ensure-packages installs it";
    }
  }
  TTempDir dir;
  const std::string music = dir.file("My Album");
  testing::makeFolder(music);
  const Track tracks[] = {
      {"01 tone.mp3", 2, "Some Band", "Song - One"},
      {"02 caf\xC3\xA9 #2.mp3", 3, "Caf\xC3\xA9 & Co", "Zwei"},
      {"03 100% <x>.mp3", 4, "AC-DC", "Drei <live> & more"},
  };
  // kid3-cli keeps its settings in the user's config folder: one of the test's own.
  const std::string env = "HOME=" + shellQuoted(dir.path()) +
                          " XDG_CONFIG_HOME=" + shellQuoted(dir.file("config")) +
                          " QT_QPA_PLATFORM=offscreen ";
  for (const Track& track : tracks) {
    const std::string path = music + "/" + track.file;
    ASSERT_TRUE(run("ffmpeg -nostdin -loglevel error -f lavfi -i sine=frequency=440:duration=" +
                    std::to_string(track.seconds) + " -ac 1 -ar 22050 -b:a 32k " +
                    shellQuoted(path)));
    ASSERT_TRUE(run(env + "kid3-cli -c " +
                    shellQuoted("set artist \"" + std::string(track.artist) + "\"") + " -c " +
                    shellQuoted("set title \"" + std::string(track.title) + "\"") + " -c save " +
                    shellQuoted(path)));
  }
  // Playlist.format 0, 1 and 2: M3U, PLS, XSPF; the list is named after the folder. An M3U
  // list without info is a plain one, without the header.
  struct TFormat {
    int format;
    const char* extension;
    bool info;
  };
  const TFormat formats[] = {
      {0, "m3u", true}, {0, "m3u", false}, {1, "pls", true}, {2, "xspf", true}};
  for (const bool fullPath : {false, true}) {
    for (const auto& [format, extension, info] : formats) {
      const std::string list = music + "/My Album." + extension;
      SCOPED_TRACE(list + (fullPath ? " with full paths" : " with relative paths") +
                   (info ? "" : ", plain"));
      ASSERT_TRUE(run(
          env + "kid3-cli -c " + shellQuoted("config Playlist.format " + std::to_string(format)) +
          " -c " +
          shellQuoted(std::string("config Playlist.useFullPath ") + (fullPath ? "true" : "false")) +
          " -c " +
          shellQuoted(std::string("config Playlist.writeInfo ") + (info ? "true" : "false")) +
          " -c 'select all' -c playlist " + shellQuoted(music)));
      TDocument rows;
      const TLoadResult loaded = loadListFile(list, rows);
      ASSERT_EQ(loaded.outcome, TReadOutcome::ok) << testing::readFile(list);
      ASSERT_EQ(rows.count(), std::size(tracks)) << testing::readFile(list);
      for (std::size_t i = 0; i < rows.count(); ++i) {
        const TTrack& row = rows.track(i);
        SCOPED_TRACE(tracks[i].file);
        EXPECT_EQ(row.location(), music + "/" + tracks[i].file);
        EXPECT_EQ(row.fileName(), tracks[i].file);
        EXPECT_EQ(row.status(), rsUntouched);
        if (!info) continue;
        EXPECT_EQ(row.field(TField::length), std::to_string(tracks[i].seconds));
        EXPECT_EQ(row.field(TField::artist), std::string_view(tracks[i].artist));
        // An info text "Artist - Song - One" splits at its first separator, as the M3U
        // reader splits it; XSPF names creator and title apart.
        EXPECT_EQ(row.field(TField::title), std::string_view(tracks[i].title));
      }
      // Saved back in the form it was read in, it opens whole again.
      if (format == 0) {
        TRunState state;
        state.listForm.paths = locationFormOf(loaded.facts);
        saveas(list, rows, state);
        const std::string saved = testing::readFile(list);
        EXPECT_EQ(saved.find(music) == std::string::npos, !fullPath) << saved;
        TDocument again;
        ASSERT_EQ(loadListFile(list, again).outcome, TReadOutcome::ok) << saved;
        EXPECT_EQ(again.tracks().size(), std::size(tracks));
        for (const TTrack& row : again.tracks()) EXPECT_EQ(row.status(), rsUntouched);
      }
      ::unlink(list.c_str());
    }
  }
}

}  // namespace
}  // namespace tunevine
