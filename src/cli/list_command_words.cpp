/*
 * Holds the parsing and loading shared by commands that take one list, a repeatable option and -o,
 * so that they word their errors alike.
 */
#include "cli/list_command_words.h"

#include "cli/list_input.h"

namespace tunevine::cli {

TListCommandWords parseListCommandWords(const std::vector<std::string>& args,
                                        std::string_view command, std::string_view option,
                                        std::string_view valueName) {
  TListCommandWords parsed;
  TCommandWords words(args);
  while (words.nextOption()) {
    if (words.word() == option) {
      // Each use adds a value: --search a --search b gives a, then b.
      parsed.values.push_back(words.value());
    } else if (words.word() == "-o") {
      words.valueOnce(parsed.outputFile);
    } else {
      words.unknownOption();
    }
  }
  parsed.listFile = words.onePositional(std::string(command) + " takes one list file");
  if (parsed.values.empty()) {
    throw TUsageError{std::string(command) + " needs at least one " + std::string(option) + " " +
                      std::string(valueName)};
  }
  return parsed;
}

bool loadListOrReport(const std::string& listFile, TDocument& rows, TCliStreams& io) {
  // After a failure rows may hold what was read before it, so callers must stop on false and not
  // use them.
  const TLoadResult loaded = loadListArgument(listFile, rows, io);
  if (loaded.outcome == TReadOutcome::ok) return true;
  reportLoadFailure(loaded, listFile, io);
  return false;
}

}  // namespace tunevine::cli
