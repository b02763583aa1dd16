/*
 * Turns the words of the command line into one command run and an exit status. The run method
 * first takes out the options that hold for every command and stores them in the shared streams
 * object, so they are set before a command sees it. It then answers help and version requests
 * itself, or hands the remaining words to the command whose name equals the first of them. Lookup
 * and the general help text walk the same list, filled once by the constructor.
 */
#include "cli/cli_app.h"

#include <algorithm>

#include "cli/copy_command.h"
#include "cli/export_command.h"
#include "cli/fix_command.h"
#include "cli/info_command.h"
#include "cli/move_command.h"
#include "cli/read_command.h"
#include "cli/refresh_command.h"
#include "cli/rename_command.h"
#include "cli/scan_command.h"
#include "cli/sort_command.h"
#include "cli/tags_command.h"
#include "core/app/version.h"

namespace tunevine::cli {

namespace {
constexpr std::string_view kHistoricOption = "--historic";
constexpr std::string_view kRelativeOption = "--relative";
constexpr std::string_view kEncodingOption = "--encoding";

bool isHelpWord(const std::string& word) {
  return word == "--help" || word == "-h";
}
// Each name carries a leading space, so the result can directly follow "one of" in an error. The
// usage text drops the first space with substr(1), which would throw on an empty string, so there
// must be at least one encoding.
std::string encodingNames() {
  std::string names;
  for (const TTextEncoding encoding : textEncodings()) {
    names += " " + std::string(encodingCaption(encoding));
  }
  return names;
}

}  // namespace

TCliApp::TCliApp() {
  // The order here is the order in which the help text lists the commands.
  commands_.push_back(std::make_unique<TReadCommand>());
  commands_.push_back(std::make_unique<TTagsCommand>());
  commands_.push_back(std::make_unique<TInfoCommand>());
  commands_.push_back(std::make_unique<TScanCommand>());
  commands_.push_back(std::make_unique<TRefreshCommand>());
  commands_.push_back(std::make_unique<TSortCommand>());
  commands_.push_back(std::make_unique<TFixCommand>());
  commands_.push_back(std::make_unique<TCopyCommand>());
  commands_.push_back(std::make_unique<TMoveCommand>());
  commands_.push_back(std::make_unique<TExportCommand>());
  commands_.push_back(std::make_unique<TRenameCommand>());
}

std::string TCliApp::usage() const {
  std::string text =
      "usage: tunevine-cli COMMAND [ARGS...]\n"
      "       tunevine-cli --help | --version\n"
      "\n"
      "Tunevine's playlist core from the command line. Output is the files' own bytes.\n"
      "Exit status: 0 done, 1 an error was reported, 2 the words could not be taken.\n"
      "\n"
      "Every command takes --historic: tags from the ID3v1 block alone (its first three\n"
      "bytes as ID, no length), only .mp3, .wma and .wav (case for case) taken by scan, and\n"
      "folders walked in the order the system lists them; lists are read by the first rules\n"
      "alone (the header first, path lines as they stand, info text as bytes).\n"
      "\n"
      "Lists written with -o keep the form of the list read (absolute or relative paths);\n"
      "-o - writes absolute paths. --relative writes paths relative to the list's folder\n"
      "(to the current folder for -o -). --encoding NAME reads a list's\n"
      "info text in that encoding (" +
      encodingNames().substr(1) +
      ").\n"
      "\n"
      "commands:\n";
  for (const auto& command : commands_) {
    std::string name(command->name());
    // Pads short names to ten columns so the summaries line up: a four-letter name gets six
    // spaces. The max keeps resize from cutting a longer name.
    name.resize(std::max<std::size_t>(name.size(), 10), ' ');
    text += "  " + name + std::string(command->summary()) + "\n";
  }
  text += "\nRun tunevine-cli COMMAND --help for a command's own help.\n";
  return text;
}

// Names must match exactly. The returned pointer stays owned by the list, and null means no such
// command.
const TCommand* TCliApp::find(const std::string& name) const {
  for (const auto& command : commands_) {
    if (command->name() == name) return command.get();
  }
  return nullptr;
}

int TCliApp::run(const std::vector<std::string>& givenArgs, TCliStreams& io) const {
  // --historic, --relative and --encoding may stand anywhere before the "--" that ends
  // the options.
  std::vector<std::string> args;
  bool optionsEnded = false;
  for (std::size_t i = 0; i < givenArgs.size(); ++i) {
    const std::string& word = givenArgs[i];
    if (!optionsEnded && word == kHistoricOption) {
      io.mode = TRulesMode::historic;
      continue;
    }
    if (!optionsEnded && word == kRelativeOption) {
      io.relativeAsked = true;
      continue;
    }
    if (!optionsEnded && word == kEncodingOption) {
      // The bounds test comes first, so a final --encoding without a value ends in the same error
      // as an unknown name.
      const std::optional<TTextEncoding> encoding =
          i + 1 < givenArgs.size() ? encodingOfName(givenArgs[i + 1]) : std::nullopt;
      if (!encoding) {
        io.err << "tunevine-cli: --encoding needs one of" << encodingNames() << "\n";
        return kExitUsage;
      }
      io.encoding = encoding;
      // Steps over the value, which would otherwise be kept as a command name or argument.
      ++i;
      continue;
    }
    // The "--" itself is kept, because the help search below and the command's own word walk both
    // need to see where options end.
    if (word == "--") optionsEnded = true;
    args.push_back(word);
  }
  // Also reached when only shared options were given, such as --historic alone.
  if (args.empty()) {
    io.err << usage();
    return kExitUsage;
  }
  if (isHelpWord(args[0])) {
    io.out << usage();
    return kExitOk;
  }
  if (args[0] == "--version") {
    io.out << "tunevine-cli " << kTunevineVersion << "\n";
    return kExitOk;
  }
  const TCommand* command = find(args[0]);
  if (!command) {
    io.err << "tunevine-cli: unknown command " << args[0] << "\n\n" << usage();
    return kExitUsage;
  }
  const std::vector<std::string> rest(args.begin() + 1, args.end());
  // Without a "--" this is the end of the words, so all are searched; in "read -- -h" the -h stays
  // an ordinary argument.
  const auto optionsEnd = std::find(rest.begin(), rest.end(), "--");
  if (std::any_of(rest.begin(), optionsEnd, isHelpWord)) {
    io.out << command->usage();
    return kExitOk;
  }
  try {
    return command->run(rest, io);
  } catch (const TUsageError& error) {
    io.err << "tunevine-cli " << command->name() << ": " << error.reason << "\n\n"
           << command->usage();
    return kExitUsage;
  }
}

}  // namespace tunevine::cli
