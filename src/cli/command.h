#pragma once

#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "core/app/rules_mode.h"
#include "core/playlist/list_locations.h"

namespace tunevine::cli {

inline constexpr int kExitOk = 0;
inline constexpr int kExitFailure = 1;  // a reported error, its text on stderr
inline constexpr int kExitUsage = 2;

struct TCliStreams {
  std::ostream& out;
  std::ostream& err;
  int inFd = 0;    // standard input, for a list named "-"
  int outFd = -1;  // the descriptor behind out, when there is one
  // The rules every command follows: --historic, taken by the tool from any command's words.
  TRulesMode mode = TRulesMode::modern;
  // --relative: lists written with paths relative to their folder; otherwise in the form
  // the list read was in.
  bool relativeAsked = false;
  // --encoding NAME: the 8-bit encoding of the lists' info text.
  std::optional<TTextEncoding> encoding = std::nullopt;
  // The form a command's -o writes: the one of the list it read, as Save keeps it.
  TListTextForm listForm = {};
  // The process ends when the command returns (tunevine-cli's main): see TCommandRows.
  bool processEndsAfter = false;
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

// Walks the words of a command, the one way all commands take them: a word starting with
// "-" names an option, except "-" alone (standard input or output where a file is named);
// "--" ends the options, so every word after it is positional, even one starting with "-".
//
//   TCommandWords words(args);
//   while (words.nextOption()) {
//     if (words.word() == "-o") words.valueOnce(out, "a file name");
//     else words.unknownOption();
//   }
//   const std::string& list = words.onePositional("read takes one list file");
class TCommandWords {
 public:
  explicit TCommandWords(const std::vector<std::string>& args) : args_(args) {}

  // Moves to the next word (passing over the "--" that ends the options); false at the end.
  bool next();
  const std::string& word() const { return args_[at_]; }
  bool isOption() const;
  // The word after the current option. Throws TUsageError "OPTION needs WHAT" when it is
  // missing or empty.
  const std::string& value(std::string_view what = "a value");
  [[noreturn]] void unknownOption() const;

  // Moves to the next option, keeping the words passed on the way as positional ones; false
  // at the end.
  bool nextOption();
  const std::vector<std::string>& positional() const { return positional_; }
  // The value of an option that may be given once, into `into` (empty until then). Throws
  // TUsageError "OPTION given twice" the second time.
  void valueOnce(std::string& into, std::string_view what = "a value");
  // The one positional word there must be. Throws TUsageError with the message otherwise.
  const std::string& onePositional(std::string_view message) const;

 private:
  const std::vector<std::string>& args_;
  std::vector<std::string> positional_;
  std::size_t at_ = static_cast<std::size_t>(-1);
  bool optionsEnded_ = false;
};

// "-o OUT" and positional words, the only shapes our commands take. "-o -" sends the list
// to standard output.
struct TOutputOption {
  std::vector<std::string> positional;
  std::string outputFile;  // empty: none
};
TOutputOption parseOutputOption(const std::vector<std::string>& args);

}  // namespace tunevine::cli
