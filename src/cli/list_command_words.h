#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "cli/command.h"
#include "core/document/document.h"

namespace tunevine::cli {

// The words of a command over one list file: LIST, one option that takes a value and may
// be given again (sort's --by, fix's --search), and -o OUT.
struct TListCommandWords {
  std::string listFile;
  std::vector<std::string> values;  // of the repeated option, in the order given
  std::string outputFile;           // empty: none
};

// Throws TUsageError naming the command for words it cannot take, for other than one LIST,
// and when the repeated option is missing (valueName says what it takes, e.g. "KEY").
TListCommandWords parseListCommandWords(const std::vector<std::string>& args,
                                        std::string_view command, std::string_view option,
                                        std::string_view valueName);

// Reads the list as read does (a pipe to its end, "-" standard input). A list that cannot
// be read is reported on stderr as read reports it, and gives false.
bool loadListOrReport(const std::string& listFile, TDocument& rows, TCliStreams& io);

}  // namespace tunevine::cli
