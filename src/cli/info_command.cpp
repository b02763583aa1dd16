/*
 * Gives printLinePerFile the one step that is its own: building a row from an audio file and
 * formatting it as a row line. The checks of the words and the stop at an unreadable file are made
 * there.
 */
#include "cli/info_command.h"

#include "cli/file_lines.h"
#include "cli/row_line_format.h"
#include "core/files/current_folder.h"
#include "core/intake/add_file.h"

namespace tunevine::cli {

std::string_view TInfoCommand::usage() const {
  return "usage: tunevine-cli info FILE... [--historic]\n"
         "\n"
         "Prints one row line per FILE (as read prints them), the row \"Add audio file...\"\n"
         "adds for it: its status, name, length in whole seconds, Artist, Title, the kinds of\n"
         "tag it holds as ID (\"ID3v2.4+ID3v1\", \"Vorbis\", \"MP4\"...), Album, Year, Comment,\n"
         "Genre and its full path. With --historic the fields come from the ID3v1 block alone,\n"
         "as tags prints them, and the length stays empty. A missing file gives the status\n"
         "rsNotFound and empty fields. A file that cannot be opened stops the command with the\n"
         "reason on stderr. -- ends the options, for a FILE whose name starts with -.\n";
}

int TInfoCommand::run(const std::vector<std::string>& args, TCliStreams& io) const {
  return printLinePerFile(name(), args, io, [&io](const std::string& file) {
    // The path is made absolute first because it becomes the row's Location: song.mp3 given in
    // /music prints /music/song.mp3. The mode, historic or not, arrives in io.
    return formatRowLine(AddFile(absoluteFromCurrentFolder(file), TIntakeRoad::dialog, io.mode));
  });
}

}  // namespace tunevine::cli
