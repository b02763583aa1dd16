/*
 * Turns the --by words into sort keys, loads the list, sorts the rows in place and hands them to
 * printAndWriteRows. The keys are parsed before the list is read, so a bad key ends the command
 * without touching the list.
 */
#include "cli/sort_command.h"

#include "cli/command_rows.h"
#include "cli/list_command_words.h"
#include "cli/row_output.h"
#include "core/order/row_sort.h"

namespace tunevine::cli {

namespace {

// Splits the word at its first colon. "title:desc" gives the name "title" and a descending key;
// plain "title" has no colon, so substr takes the whole word and the key ascends. The direction
// must match exactly: "title:", "title:DESC" and "title:desc:x" all throw TUsageError.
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
  const TListCommandWords words = parseListCommandWords(args, name(), "--by", "KEY");
  std::vector<TSortKey> keys;
  // Keys keep the order of the command line, which decides their rank: the first is the main key
  // and later ones only break ties.
  for (const std::string& word : words.values) keys.push_back(parseKey(word));
  TCommandRows ownRows(io);
  TDocument& rows = *ownRows;
  if (!loadListOrReport(words.listFile, rows, io)) return kExitFailure;
  TRunState state;
  sortList(rows, state, keys);
  return printAndWriteRows(rows, words.outputFile, io);
}

}  // namespace tunevine::cli
