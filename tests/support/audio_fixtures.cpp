/*
 * Builds shell commands, runs them through popen and turns what they print and how they exit into
 * results. Both fixture makers pass their words to one script runner, which quotes each word and
 * reports success, a missing tool or another failure. The duration probe runs ffprobe itself and
 * judges only its output.
 */
#include "support/audio_fixtures.h"

#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace tunevine::testing {

namespace {

std::string quoted(const std::string& word) {
  std::string text = "'";
  // A quote inside the word closes the text, adds an escaped quote and reopens it: it's becomes
  // 'it'\''s'.
  for (char c : word) text += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return text + "'";
}

TFixtureOutcome runScript(const std::vector<std::string>& words) {
  // Debian's own python3, which carries python3-mutagen.
  std::string command = "/usr/bin/python3 " + quoted(TUNEVINE_AUDIO_FIXTURE_SCRIPT);
  for (const std::string& word : words) command += " " + quoted(word);
  // Joins stderr to the pipe, so the script's error text ends up in the outcome's message.
  command += " 2>&1";
  FILE* pipe = ::popen(command.c_str(), "r");
  if (!pipe) return {false, false, "cannot run " + command};
  std::string output;
  char buffer[512];
  while (std::fgets(buffer, sizeof buffer, pipe)) output += buffer;
  const int status = ::pclose(pipe);
  if (status == 0) return {true, false, {}};
  // The script's own word for a tool that is not installed.
  const bool toolMissing = WIFEXITED(status) && WEXITSTATUS(status) == 77;
  // This is the raw wait status, so exit code 1 shows as 256.
  if (output.empty()) output = "the fixture script failed (status " + std::to_string(status) + ")";
  return {false, toolMissing, output};
}

}  // namespace

TFixtureOutcome makeAudioFixtures(const std::string& folder) {
  return runScript({"tests", folder});
}

TFixtureOutcome makeAudioTree(const std::string& folder, int count, bool pictures) {
  std::vector<std::string> words = {"tree", folder, std::to_string(count)};
  if (pictures) words.emplace_back("pictures");
  return runScript(words);
}

double ffprobeSeconds(const std::string& path) {
  const std::string command =
      "ffprobe -v error -show_entries format=duration -of csv=p=0 " + quoted(path) + " 2>/dev/null";
  FILE* pipe = ::popen(command.c_str(), "r");
  if (!pipe) return -1;
  char buffer[128] = {};
  const bool got = std::fgets(buffer, sizeof buffer, pipe) != nullptr;
  ::pclose(pipe);
  if (!got) return -1;
  char* end = nullptr;
  const double seconds = std::strtod(buffer, &end);
  // Text with no leading number, such as N/A, leaves end at buffer and gives -1.
  return end == buffer ? -1 : seconds;
}

}  // namespace tunevine::testing
