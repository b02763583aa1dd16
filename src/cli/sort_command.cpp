#include "cli/sort_command.h"

#include "cli/row_output.h"
#include "core/app/row_sort.h"
#include "core/playlist/list_reader.h"

namespace tunevine::cli {

namespace {

struct TSortOptions {
  std::string listFile;
  std::vector<TSortKey> keys;
  std::string outputFile;
};

TSortKey parseKey(const std::string& word) {
  const std::size_t colon = word.find(':');
  const std::string name = word.substr(0, colon);
  const std::optional<TSortColumn> column = sortColumnFromName(name);
  if (!column) throw TUsageError{"no sort key is called \"" + name + "\""};
  TSortKey key{*column, false};
  if (colon != std::string::npos) {
    const std::string direction = word.substr(colon + 1);
    if (direction == "desc") {
      key.descending = true;
    } else if (direction != "asc") {
      throw TUsageError{"a sort key ends in :asc or :desc, not :" + direction};
    }
  }
  return key;
}

TSortOptions parseOptions(const std::vector<std::string>& args) {
  TSortOptions options;
  std::vector<std::string> positional;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& word = args[i];
    const bool takesValue = word == "--by" || word == "-o";
    if (takesValue && (i + 1 >= args.size() || args[i + 1].empty())) {
      throw TUsageError{word + " needs a value"};
    }
    if (word == "--by") {
      options.keys.push_back(parseKey(args[++i]));
    } else if (word == "-o") {
      if (!options.outputFile.empty()) throw TUsageError{"-o given twice"};
      options.outputFile = args[++i];
    } else if (word.size() > 1 && word[0] == '-') {
      throw TUsageError{"unknown option " + word};
    } else {
      positional.push_back(word);
    }
  }
  if (positional.size() != 1) throw TUsageError{"sort takes one list file"};
  if (options.keys.empty()) throw TUsageError{"sort needs at least one --by KEY"};
  options.listFile = positional[0];
  return options;
}

}  // namespace

std::string_view TSortCommand::usage() const {
  return "usage: tunevine-cli sort LIST --by KEY[:desc] [--by KEY[:desc] ...] [-o OUT]\n"
         "\n"
         "Reads LIST as read does, sorts its rows as \"Sort list...\" does and prints them, one\n"
         "row line each (as read prints them). The first --by is the main key; later ones\n"
         "decide where the earlier ones tie, and rows that tie on every key keep their order.\n"
         "\n"
         "KEY is one of status, name, length, artist, title, id, album, year, comment, genre\n"
         "and location, in any letter case; :desc sorts that key from the end (:asc, the\n"
         "default, from the start). Texts compare ignoring case in the user's locale; length,\n"
         "id and year compare as numbers where both values are numbers; empty values come\n"
         "last either way.\n"
         "\n"
         "  -o OUT   also write the sorted rows to OUT as Save As does\n";
}

int TSortCommand::run(const std::vector<std::string>& args, TCliStreams& io) const {
  const TSortOptions options = parseOptions(args);
  TPlaylistRows rows;
  const TLoadResult loaded = loadListFile(absoluteListName(options.listFile), rows);
  if (loaded.outcome != TReadOutcome::ok) {
    io.err << readOutcomeMessage(loaded.outcome) << '\n';
    return kExitFailure;
  }
  TRunState state;
  sortList(rows, state, options.keys);
  printRows(rows, io);
  return writeRowsIfAsked(rows, options.outputFile, io);
}

}  // namespace tunevine::cli
