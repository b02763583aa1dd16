#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace tunevine {

// The values a pattern can name with %field%.
enum class TRenameField : std::uint8_t {
  artist,
  title,
  album,
  year,
  genre,
  comment,
  track,
  filename,  // the file's name without its extension
  ext,       // the extension without its dot
  folder,    // the name of the folder that holds the file
};
inline constexpr std::size_t kRenameFieldCount = 10;

std::optional<TRenameField> renameFieldNamed(std::string_view name);

// One file's values for the fields, indexed by TRenameField.
using TRenameFieldValues = std::array<std::string, kRenameFieldCount>;

enum class TPatternFunction : std::uint8_t { if3, if2, left, num, replace, lower, upper };

struct TPatternNode;
using TPatternSequence = std::vector<TPatternNode>;

struct TPatternCall {
  TPatternFunction function;
  std::vector<TPatternSequence> arguments;
};
struct TPatternSection {
  TPatternSequence body;
};

// Literal text (a '/' in it makes a folder), a field, an optional section or a function.
struct TPatternNode {
  std::variant<std::string, TRenameField, std::shared_ptr<TPatternSection>,
               std::shared_ptr<TPatternCall>>
      node;
};

// A pattern that parsed; evaluate() gives a file's new name from it.
struct TRenamePattern {
  TPatternSequence body;
};

// Where a pattern stopped making sense: the column is counted in characters from 1.
struct TPatternError {
  std::size_t column = 0;
  std::string message;
};

// Parses the pattern language: %field%, [optional section], 'literal text' ('' for a
// quote), $if(c,a,b), $if2(a,b), $left(x,n), $num(x,n), $replace(x,a,b), $lower(x),
// $upper(x); everything else is literal text.
std::variant<TRenamePattern, TPatternError> parseRenamePattern(std::string_view text);

// The error as one line: "column 7: unknown field %titel%".
std::string describePatternError(const TPatternError& error);

// The new name (with folders below the file's own, split by '/') before the extension is
// added: each field's '/' and '\' become '-' before it goes in (separatorReplaced, when
// given, tells whether a field so changed is in the name); a section is left out when a field
// inside it is empty.
std::string evaluatePattern(const TRenamePattern& pattern, const TRenameFieldValues& values,
                            bool* separatorReplaced = nullptr);

}  // namespace tunevine
