#pragma once

#include <string>

namespace tunevine::testing {

// Real audio files made by tests/support/make_audio_fixtures.py with Debian's encoders and
// taggers.
struct TFixtureOutcome {
  bool made = false;
  bool toolMissing = false;  // a reason to skip; any other failure is one
  std::string message;       // what the script said when it did not make them
};

// One file per format and tagger (the script names them), into folder.
TFixtureOutcome makeAudioFixtures(const std::string& folder);
// count tagged MP3 and FLAC files, 50 to a folder, under folder; with pictures, each with a
// 1 MiB cover of zeros (FLAC: and 8 KiB of padding), stored sparse where the disk allows.
TFixtureOutcome makeAudioTree(const std::string& folder, int count, bool pictures = false);

// The duration ffprobe reports, in seconds; negative when it reports none.
double ffprobeSeconds(const std::string& path);

}  // namespace tunevine::testing
