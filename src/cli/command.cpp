#include "cli/command.h"

#include "core/app/current_folder.h"

namespace tunevine::cli {

bool isOptionWord(std::string_view word) {
  return word.size() > 1 && word[0] == '-';
}

TOutputOption parseOutputOption(const std::vector<std::string>& args) {
  TOutputOption parsed;
  bool optionsEnded = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    if (optionsEnded || !isOptionWord(args[i])) {
      parsed.positional.push_back(args[i]);
    } else if (args[i] == kEndOfOptions) {
      optionsEnded = true;
    } else if (args[i] == "-o") {
      if (i + 1 >= args.size()) throw TUsageError{"-o needs a file name"};
      if (!parsed.outputFile.empty()) throw TUsageError{"-o given twice"};
      parsed.outputFile = args[++i];
      if (parsed.outputFile.empty()) throw TUsageError{"-o needs a file name"};
    } else {
      throw TUsageError{"unknown option " + args[i]};
    }
  }
  return parsed;
}

std::string absoluteListName(const std::string& name) {
  return absoluteFromCurrentFolder(name);
}

}  // namespace tunevine::cli
