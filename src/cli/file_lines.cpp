/*
 * Checks the words once for the commands that print a line per file, then calls lineOf for each
 * file in the order given.
 */
#include "cli/file_lines.h"

#include "core/app/system_error.h"

namespace tunevine::cli {

int printLinePerFile(std::string_view command, const std::vector<std::string>& args,
                     TCliStreams& io,
                     const std::function<std::string(const std::string&)>& lineOf) {
  const TOutputOption options = parseOutputOption(args);
  const std::string name(command);
  if (!options.outputFile.empty()) throw TUsageError{name + " takes no -o"};
  if (options.positional.empty()) throw TUsageError{name + " needs at least one file"};
  for (const std::string& file : options.positional) {
    try {
      io.out << lineOf(file);
    } catch (const TSystemError& error) {
      // Flushed first so that the finished lines precede the reason on a shared terminal. Of a, b
      // and c with b unreadable, a is printed and c is not tried.
      io.out.flush();
      io.err << error.what() << '\n';
      return kExitFailure;
    }
  }
  return kExitOk;
}

}  // namespace tunevine::cli
