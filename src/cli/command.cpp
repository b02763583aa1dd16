/*
 * Steps through a command's words and sorts them into options, their values and positional words.
 * nextOption() drives the walk and collects positional words on the way, so the positional list is
 * complete only once it has returned false. Words that don't fit leave as a TUsageError.
 */
#include "cli/command.h"

namespace tunevine::cli {

namespace {
constexpr std::string_view kEndOfOptions = "--";
}  // namespace

bool TCommandWords::next() {
  // The position starts at the largest size_t, so the first step wraps round to 0.
  ++at_;
  if (at_ < args_.size() && !optionsEnded_ && args_[at_] == kEndOfOptions) {
    optionsEnded_ = true;
    ++at_;
  }
  return at_ < args_.size();
}

bool TCommandWords::isOption() const {
  const std::string& w = word();
  return !optionsEnded_ && w.size() > 1 && w[0] == '-';
}

const std::string& TCommandWords::value(std::string_view what) {
  if (at_ + 1 >= args_.size() || args_[at_ + 1].empty()) {
    throw TUsageError{word() + " needs " + std::string(what)};
  }
  return args_[++at_];
}

void TCommandWords::unknownOption() const {
  throw TUsageError{"unknown option " + word()};
}

bool TCommandWords::nextOption() {
  while (next()) {
    if (isOption()) return true;
    positional_.push_back(word());
  }
  return false;
}

void TCommandWords::valueOnce(std::string& into, std::string_view what) {
  // Empty can stand for "not given yet" because value() refuses empty words.
  if (!into.empty()) throw TUsageError{word() + " given twice"};
  into = value(what);
}

const std::string& TCommandWords::onePositional(std::string_view message) const {
  if (positional_.size() != 1) throw TUsageError{std::string(message)};
  return positional_[0];
}

TOutputOption parseOutputOption(const std::vector<std::string>& args) {
  TOutputOption parsed;
  TCommandWords words(args);
  while (words.nextOption()) {
    if (words.word() == "-o") {
      words.valueOnce(parsed.outputFile, "a file name");
    } else {
      words.unknownOption();
    }
  }
  parsed.positional = words.positional();
  return parsed;
}

}  // namespace tunevine::cli
