/*
 * Turns a pattern's text into a tree of nodes by recursive descent and words its errors. One
 * cursor, at_, moves through the text: sequence() looks at the next character and hands over to
 * field(), section(), quoted() or call(), and the last-but-one and last of these, where they nest,
 * come back to sequence() for their contents. The first error is thrown out of all the nesting and
 * parseRenamePattern() returns it as a value. Nodes copy their text, so the tree doesn't depend on
 * the string parsed.
 */
#include "core/rename/rename_pattern.h"

#include <algorithm>
#include <cctype>

namespace tunevine {

namespace {

// In the order of TRenameField: renameFieldNamed() casts an index here straight to the enum, so
// both must change together.
constexpr std::array<std::string_view, kRenameFieldCount> kFieldNames = {
    "artist", "title", "album", "year", "genre", "comment", "track", "filename", "ext", "folder"};

struct TFunctionSpec {
  std::string_view name;
  TPatternFunction function;
  std::size_t arguments;
  std::size_t numberArgument;  // the one that must be a number, or 0 for none (1-based)
};

// Names must be in lower case, since call() lowers what was typed before it looks here.
constexpr std::array<TFunctionSpec, 7> kFunctions = {{
    {"if", TPatternFunction::if3, 3, 0},
    {"if2", TPatternFunction::if2, 2, 0},
    {"left", TPatternFunction::left, 2, 2},
    {"num", TPatternFunction::num, 2, 2},
    {"replace", TPatternFunction::replace, 3, 0},
    {"lower", TPatternFunction::lower, 1, 0},
    {"upper", TPatternFunction::upper, 1, 0},
}};

std::string lowerAscii(std::string_view text) {
  std::string lowered(text);
  for (char& c : lowered) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return lowered;
}

// Where the words end inside a sequence: a section ends at ']', a function's argument at
// ',' or ')'.
enum class TContext { top, section, argument };

// Thrown by fail() and caught in parseRenamePattern(), so the parsing methods need no error
// returns.
struct TPatternFailure {
  TPatternError error;
};

class TParser {
 public:
  explicit TParser(std::string_view text) : text_(text) {}

  TRenamePattern parse() {
    TRenamePattern pattern;
    pattern.body = sequence(TContext::top);
    // Every construct adds a node, even "[]" or '', so only an empty text gets here.
    if (pattern.body.empty()) fail(0, "the pattern is empty");
    return pattern;
  }

 private:
  [[noreturn]] void fail(std::size_t at, std::string message) const {
    throw TPatternFailure{{columnOf(at), std::move(message)}};
  }

  std::size_t columnOf(std::size_t at) const {
    const std::size_t end = std::min(at, text_.size());
    std::size_t column = 1;
    for (std::size_t i = 0; i < end; ++i) {
      // Skips UTF-8 continuation bytes, so a character of several bytes counts once: in "é%x" the
      // "%" is at byte 2 but in column 2.
      if ((static_cast<unsigned char>(text_[i]) & 0xC0) != 0x80) ++column;
    }
    return column;
  }

  // Joins neighbouring literals into one node, so text added byte by byte, or quoted in pieces,
  // ends up as a single string.
  static void addLiteral(TPatternSequence& into, std::string_view text) {
    if (!into.empty()) {
      if (auto* literal = std::get_if<std::string>(&into.back().node)) {
        literal->append(text);
        return;
      }
    }
    into.push_back({std::string(text)});
  }

  // Stops at the character that ends its context without taking it, or at the end of the text; the
  // caller tells which by at_ and steps over the closer. Each nested call has its own context: in
  // "$upper([a,b])" the comma lies in the section and is plain text, not an argument's end.
  TPatternSequence sequence(TContext context) {
    TPatternSequence items;
    while (at_ < text_.size()) {
      const char c = text_[at_];
      if (context == TContext::section && c == ']') return items;
      if (context == TContext::argument && (c == ',' || c == ')')) return items;
      switch (c) {
        case '%':
          items.emplace_back().node.emplace<TRenameField>(field());
          break;
        case '[':
          items.push_back({section()});
          break;
        case ']':
          // Reached at the top and directly inside an argument; fail() doesn't return, so nothing
          // falls into the next case.
          fail(at_, "\"]\" closes no section");
        case '\'':
          addLiteral(items, quoted());
          break;
        case '$':
          items.push_back({call()});
          break;
        default:
          addLiteral(items, text_.substr(at_, 1));
          ++at_;
      }
    }
    return items;
  }

  TRenameField field() {
    const std::size_t start = at_;
    const std::size_t close = text_.find('%', start + 1);
    if (close == std::string_view::npos) fail(start, "\"%\" opens a field that is not closed");
    const std::string_view name = text_.substr(start + 1, close - start - 1);
    const std::optional<TRenameField> known = renameFieldNamed(name);
    // "%%" ends here too, with an empty name, so it is no way to write a percent sign; '%' in
    // quotes is.
    if (!known) fail(start, "unknown field %" + std::string(name) + "%");
    at_ = close + 1;
    return *known;
  }

  std::shared_ptr<TPatternSection> section() {
    const std::size_t start = at_++;
    auto made = std::make_shared<TPatternSection>();
    made->body = sequence(TContext::section);
    // Without a "]" the inner sequence ran to the end of the text; the error points at the opening
    // bracket instead.
    if (at_ >= text_.size()) fail(start, "\"[\" opens a section that is not closed");
    ++at_;
    return made;
  }

  std::string quoted() {
    const std::size_t start = at_;
    const std::size_t close = text_.find('\'', start + 1);
    if (close == std::string_view::npos) fail(start, "\"'\" opens a text that is not closed");
    at_ = close + 1;
    // '' stands for the quote itself.
    if (close == start + 1) return "'";
    return std::string(text_.substr(start + 1, close - start - 1));
  }

  std::shared_ptr<TPatternCall> call() {
    const std::size_t start = at_;
    std::size_t end = start + 1;
    while (end < text_.size() && std::isalnum(static_cast<unsigned char>(text_[end]))) ++end;
    const std::string name = lowerAscii(text_.substr(start + 1, end - start - 1));
    const auto spec = std::find_if(kFunctions.begin(), kFunctions.end(),
                                   [&](const TFunctionSpec& s) { return s.name == name; });
    if (spec == kFunctions.end()) fail(start, "unknown function $" + name);
    // The bracket must follow the name at once; a space between them is an error, shown where the
    // bracket was expected.
    if (end >= text_.size() || text_[end] != '(') fail(end, "$" + name + " needs \"(\"");
    at_ = end + 1;
    auto made = std::make_shared<TPatternCall>();
    made->function = spec->function;
    std::vector<std::size_t> argumentStarts;
    while (true) {
      argumentStarts.push_back(at_);
      made->arguments.push_back(sequence(TContext::argument));
      if (at_ >= text_.size()) fail(start, "$" + name + "( is not closed with \")\"");
      // sequence() stopped at a ',' or a ')', and either is stepped over; a comma goes round for
      // another argument. "$lower()" thus has one argument, an empty one.
      if (text_[at_++] == ')') break;
    }
    if (made->arguments.size() != spec->arguments) {
      fail(start, "$" + name + " takes " + std::to_string(spec->arguments) + " argument" +
                      (spec->arguments == 1 ? "" : "s") + ", not " +
                      std::to_string(made->arguments.size()));
    }
    // Runs after the count check, which makes the index below valid. A number written out is
    // checked now; one with a field, section or function in it has no value yet and passes.
    if (spec->numberArgument != 0) {
      const TPatternSequence& count = made->arguments[spec->numberArgument - 1];
      // True for an empty argument as well, which then fails below for having no digits.
      const bool literalOnly = std::all_of(count.begin(), count.end(), [](const TPatternNode& n) {
        return std::holds_alternative<std::string>(n.node);
      });
      if (literalOnly) {
        std::string digits;
        for (const TPatternNode& n : count) digits += std::get<std::string>(n.node);
        const auto first = digits.find_first_not_of(' ');
        const auto last = digits.find_last_not_of(' ');
        const std::string_view trimmed =
            first == std::string::npos ? std::string_view()
                                       : std::string_view(digits).substr(first, last - first + 1);
        // Spaces around the number are allowed: " 07 " is trimmed to "07". Four digits at most
        // keep it within 9999. In "$left(x,12345)" the error points at column 9, where the
        // argument starts.
        if (trimmed.empty() || trimmed.size() > 4 ||
            !std::all_of(trimmed.begin(), trimmed.end(),
                         [](char c) { return c >= '0' && c <= '9'; })) {
          fail(argumentStarts[spec->numberArgument - 1],
               "$" + name + " needs a number from 0 to 9999 here");
        }
      }
    }
    return made;
  }

  std::string_view text_;
  std::size_t at_ = 0;
};

}  // namespace

std::optional<TRenameField> renameFieldNamed(std::string_view name) {
  // Field names match in either case, so %Artist% is %artist%.
  const std::string lowered = lowerAscii(name);
  for (std::size_t i = 0; i < kFieldNames.size(); ++i) {
    if (kFieldNames[i] == lowered) return static_cast<TRenameField>(i);
  }
  return std::nullopt;
}

std::variant<TRenamePattern, TPatternError> parseRenamePattern(std::string_view text) {
  try {
    return TParser(text).parse();
  } catch (const TPatternFailure& failure) {
    return failure.error;
  }
}

std::string describePatternError(const TPatternError& error) {
  return "column " + std::to_string(error.column) + ": " + error.message;
}

}  // namespace tunevine
