#include "cli/command.h"

#include "core/app/current_folder.h"

namespace tunevine::cli {

TOutputOption parseOutputOption(const std::vector<std::string>& args) {
  TOutputOption parsed;
  for (std::size_t i = 0; i < args.size(); ++i) {
    if (args[i] == "-o") {
      if (i + 1 >= args.size()) throw TUsageError{"-o needs a file name"};
      if (!parsed.outputFile.empty()) throw TUsageError{"-o given twice"};
      parsed.outputFile = args[++i];
      if (parsed.outputFile.empty()) throw TUsageError{"-o needs a file name"};
    } else if (args[i].size() > 1 && args[i][0] == '-') {
      throw TUsageError{"unknown option " + args[i]};
    } else {
      parsed.positional.push_back(args[i]);
    }
  }
  return parsed;
}

std::string absoluteListName(const std::string& name) {
  return absoluteFromCurrentFolder(name);
}

}  // namespace tunevine::cli
