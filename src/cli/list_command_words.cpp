#include "cli/list_command_words.h"

#include "cli/list_input.h"

namespace tunevine::cli {

TListCommandWords parseListCommandWords(const std::vector<std::string>& args,
                                        std::string_view command, std::string_view option,
                                        std::string_view valueName) {
  TListCommandWords parsed;
  std::vector<std::string> positional;
  TCommandWords words(args);
  while (words.next()) {
    const std::string& word = words.word();
    if (!words.isOption()) {
      positional.push_back(word);
    } else if (word == option) {
      parsed.values.push_back(words.value());
    } else if (word == "-o") {
      if (!parsed.outputFile.empty()) throw TUsageError{"-o given twice"};
      parsed.outputFile = words.value();
    } else {
      words.unknownOption();
    }
  }
  if (positional.size() != 1) throw TUsageError{std::string(command) + " takes one list file"};
  if (parsed.values.empty()) {
    throw TUsageError{std::string(command) + " needs at least one " + std::string(option) + " " +
                      std::string(valueName)};
  }
  parsed.listFile = positional[0];
  return parsed;
}

bool loadListOrReport(const std::string& listFile, TPlaylistRows& rows, TCliStreams& io) {
  const TLoadResult loaded = loadListArgument(listFile, rows, io);
  if (loaded.outcome == TReadOutcome::ok) return true;
  reportLoadFailure(loaded, listFile, io);
  return false;
}

}  // namespace tunevine::cli
