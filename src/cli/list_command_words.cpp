#include "cli/list_command_words.h"

#include "core/playlist/list_reader.h"

namespace tunevine::cli {

TListCommandWords parseListCommandWords(const std::vector<std::string>& args,
                                        std::string_view command, std::string_view option,
                                        std::string_view valueName) {
  TListCommandWords words;
  std::vector<std::string> positional;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& word = args[i];
    const bool takesValue = word == option || word == "-o";
    if (takesValue && (i + 1 >= args.size() || args[i + 1].empty())) {
      throw TUsageError{word + " needs a value"};
    }
    if (word == option) {
      words.values.push_back(args[++i]);
    } else if (word == "-o") {
      if (!words.outputFile.empty()) throw TUsageError{"-o given twice"};
      words.outputFile = args[++i];
    } else if (word.size() > 1 && word[0] == '-') {
      throw TUsageError{"unknown option " + word};
    } else {
      positional.push_back(word);
    }
  }
  if (positional.size() != 1) throw TUsageError{std::string(command) + " takes one list file"};
  if (words.values.empty()) {
    throw TUsageError{std::string(command) + " needs at least one " + std::string(option) + " " +
                      std::string(valueName)};
  }
  words.listFile = positional[0];
  return words;
}

bool loadListOrReport(const std::string& listFile, TPlaylistRows& rows, TCliStreams& io) {
  const TLoadResult loaded = loadListFile(absoluteListName(listFile), rows);
  if (loaded.outcome == TReadOutcome::ok) return true;
  io.err << readOutcomeMessage(loaded.outcome) << '\n';
  return false;
}

}  // namespace tunevine::cli
