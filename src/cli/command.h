#pragma once

#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace tunevine::cli {

inline constexpr int kExitOk = 0;
inline constexpr int kExitFailure = 1;  // a reported error, its text on stderr
inline constexpr int kExitUsage = 2;

struct TCliStreams {
  std::ostream& out;
  std::ostream& err;
  int inFd = 0;    // standard input, for a list named "-"
  int outFd = -1;  // the descriptor behind out, when there is one
};

// Thrown by a command for words it cannot take; the tool prints the reason and the usage.
struct TUsageError {
  std::string reason;
};

// One command of tunevine-cli.
class TCommand {
 public:
  virtual ~TCommand() = default;
  virtual std::string_view name() const = 0;
  virtual std::string_view summary() const = 0;
  virtual std::string_view usage() const = 0;  // the full help text of the command
  virtual int run(const std::vector<std::string>& args, TCliStreams& io) const = 0;
};

// "--" ends the options: every word after it is positional, even one starting with "-".
inline constexpr std::string_view kEndOfOptions = "--";

// A word that names an option: it starts with "-" and is not "-" alone, which stands for
// standard input or output where a file is named.
bool isOptionWord(std::string_view word);

// "-o OUT" and positional words, the only shapes our commands take. "-o -" sends the list
// to standard output.
struct TOutputOption {
  std::vector<std::string> positional;
  std::string outputFile;  // empty: none
};
TOutputOption parseOutputOption(const std::vector<std::string>& args);

// A list file name as the open dialog would give it: made absolute from the current folder.
std::string absoluteListName(const std::string& name);

}  // namespace tunevine::cli
