/*
 * Prints a tab-separated line of ID3v1 fields for each file named, leaving the walk over the
 * arguments to printLinePerFile.
 */
#include "cli/tags_command.h"

#include "cli/file_lines.h"
#include "cli/row_line_format.h"
#include "core/intake/tag_reader.h"

namespace tunevine::cli {

std::string_view TTagsCommand::usage() const {
  return "usage: tunevine-cli tags FILE...\n"
         "\n"
         "Prints one line per FILE: Id, Title, Artist, Album, Year, Comment, the genre number\n"
         "and the genre's text, separated by TAB, taken from the file's last 128 bytes as the\n"
         "add commands take them. A missing file prints empty fields and 147 Unknown. A file\n"
         "that cannot be opened stops the command with the reason on stderr. -- ends the\n"
         "options, for a FILE whose name starts with -.\n";
}

int TTagsCommand::run(const std::vector<std::string>& args, TCliStreams& io) const {
  // The lambda makes one file's line: readtag fetches the fields and formatTagLine escapes tabs
  // and line breaks inside them, so a line always splits into eight fields.
  return printLinePerFile(name(), args, io,
                          [](const std::string& file) { return formatTagLine(readtag(file)); });
}

}  // namespace tunevine::cli
