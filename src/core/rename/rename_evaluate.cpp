/*
 * Computes the text a rename pattern gives for one set of field values by walking the pattern's
 * tree. sequence joins the results of its items, node resolves a literal, a field or a section,
 * and call runs a function; the last two go back to sequence for nested parts. Two flags travel up
 * beside the text: one makes a section vanish when a field in it was empty, the other lets the
 * caller know that a slash was replaced.
 */
#include <cstddef>

#include "core/rename/rename_pattern.h"

namespace tunevine {

namespace {

struct TValue {
  std::string text;
  bool fieldEmpty = false;         // some field that went into the text was empty
  bool separatorReplaced = false;  // a field that went into it had a '/' or '\\' made '-'
};

// A field's value is one name part: its slashes would make folders nobody asked for.
TValue fieldValue(std::string_view value) {
  TValue field{std::string(value), value.empty(), false};
  for (char& c : field.text) {
    if (c == '/' || c == '\\') {
      c = '-';
      field.separatorReplaced = true;
    }
  }
  return field;
}

// Skips leading blanks and reads digits up to the first other character: " 7x" gives 7, "x" the
// fallback. Digits after the ninth are passed over, which keeps the number below 1000000000 and so
// from overflowing.
std::size_t numberOf(std::string_view text, std::size_t fallback) {
  const auto first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return fallback;
  std::size_t number = 0;
  std::size_t digits = 0;
  for (std::size_t i = first; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
    if (digits++ < 9) number = number * 10 + static_cast<std::size_t>(text[i] - '0');
  }
  return digits == 0 ? fallback : number;
}

// Counts code points by their lead bytes and stops at the lead byte of the first one too many, so
// a character is not split: "Été" with a count of 2 keeps the bytes C3 89 74, "Ét".
std::string leftCharacters(std::string_view text, std::size_t count) {
  std::size_t end = 0;
  std::size_t seen = 0;
  while (end < text.size()) {
    if ((static_cast<unsigned char>(text[end]) & 0xC0) != 0x80) {
      if (seen == count) break;
      ++seen;
    }
    ++end;
  }
  return std::string(text.substr(0, end));
}

// Takes just the number at the start, so "3-12" with a width of 2 gives "03". Text with no digit
// after its leading blanks gives an empty string.
std::string zeroPadded(std::string_view text, std::size_t width) {
  const auto first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  std::size_t end = first;
  while (end < text.size() && text[end] >= '0' && text[end] <= '9') ++end;
  if (end == first) return {};
  std::string digits(text.substr(first, end - first));
  const auto nonZero = digits.find_first_not_of('0');
  // Zeros already there go before the padding, so "007" with a width of 2 becomes "07"; "000"
  // keeps a single zero to pad.
  digits = nonZero == std::string::npos ? "0" : digits.substr(nonZero);
  if (digits.size() < width) digits.insert(0, width - digits.size(), '0');
  return digits;
}

std::string replaced(std::string_view text, std::string_view from, std::string_view to) {
  if (from.empty()) return std::string(text);
  std::string out;
  std::size_t at = 0;
  while (true) {
    const std::size_t found = text.find(from, at);
    // After the last match found is npos and the count is larger than what is left; substr cuts it
    // down to the rest of the text.
    out.append(text.substr(at, found - at));
    if (found == std::string_view::npos) break;
    out.append(to);
    // Goes on behind the match, so the text put in is not searched again: "aaa" with "aa" made "b"
    // gives "ba".
    at = found + from.size();
  }
  return out;
}

// ASCII letters, and the Latin-1 letters written as two bytes in UTF-8 (À to Þ, à to þ).
std::string changedCase(std::string_view text, bool upper) {
  std::string out(text);
  for (std::size_t i = 0; i < out.size(); ++i) {
    auto c = static_cast<unsigned char>(out[i]);
    if (upper && c >= 'a' && c <= 'z') out[i] = static_cast<char>(c - 32);
    if (!upper && c >= 'A' && c <= 'Z') out[i] = static_cast<char>(c + 32);
    if (c == 0xC3 && i + 1 < out.size()) {
      auto next = static_cast<unsigned char>(out[i + 1]);
      // The two cases lie 0x20 apart: à is C3 A0, À is C3 80. B7 (÷) and 97 (×) fall inside the
      // ranges but are no letters; ß and ÿ lie outside them and stay.
      if (upper && next >= 0xA0 && next <= 0xBE && next != 0xB7) next -= 0x20;
      if (!upper && next >= 0x80 && next <= 0x9E && next != 0x97) next += 0x20;
      out[++i] = static_cast<char>(next);
    }
  }
  return out;
}

class TEvaluator {
 public:
  explicit TEvaluator(const TRenameFieldValues& values) : values_(values) {}

  TValue sequence(const TPatternSequence& items) const {
    TValue result;
    for (const TPatternNode& item : items) {
      TValue part = node(item);
      result.text += part.text;
      result.fieldEmpty = result.fieldEmpty || part.fieldEmpty;
      result.separatorReplaced = result.separatorReplaced || part.separatorReplaced;
    }
    return result;
  }

 private:
  TValue node(const TPatternNode& item) const {
    if (const auto* literal = std::get_if<std::string>(&item.node)) return {*literal};
    if (const auto* field = std::get_if<TRenameField>(&item.node))
      return fieldValue(values_[static_cast<std::size_t>(*field)]);
    if (const auto* section = std::get_if<std::shared_ptr<TPatternSection>>(&item.node)) {
      TValue inside = sequence((*section)->body);
      // A section that is left out counts as empty text, not as an empty field.
      return inside.fieldEmpty ? TValue{} : std::move(inside);
    }
    return call(*std::get<std::shared_ptr<TPatternCall>>(item.node));
  }

  // Arguments are indexed without a check, so the pattern must hold as many as the function reads:
  // three for if3 and replace, two for if2, left and num, one for lower and upper.
  TValue call(const TPatternCall& made) const {
    const auto& args = made.arguments;
    switch (made.function) {
      case TPatternFunction::if3:
        // Only the branch taken counts for a section around the call.
        return sequence(args[0]).text.empty() ? sequence(args[2]) : sequence(args[1]);
      case TPatternFunction::if2: {
        TValue first = sequence(args[0]);
        // When the first text is empty its flags go with it, so the empty field does not make a
        // section around the call vanish.
        return first.text.empty() ? sequence(args[1]) : first;
      }
      case TPatternFunction::left: {
        TValue x = sequence(args[0]);
        // Only the text is exchanged: x keeps the flags of its fields, and those of the count are
        // dropped.
        x.text = leftCharacters(x.text, numberOf(sequence(args[1]).text, 0));
        return x;
      }
      case TPatternFunction::num: {
        TValue x = sequence(args[0]);
        x.text = zeroPadded(x.text, numberOf(sequence(args[1]).text, 0));
        return x;
      }
      case TPatternFunction::replace: {
        TValue x = sequence(args[0]);
        x.text = replaced(x.text, sequence(args[1]).text, sequence(args[2]).text);
        return x;
      }
      case TPatternFunction::lower:
      case TPatternFunction::upper: {
        TValue x = sequence(args[0]);
        x.text = changedCase(x.text, made.function == TPatternFunction::upper);
        return x;
      }
    }
    return {};
  }

  const TRenameFieldValues& values_;
};

}  // namespace

std::string evaluatePattern(const TRenamePattern& pattern, const TRenameFieldValues& values,
                            bool* separatorReplaced) {
  TValue result = TEvaluator(values).sequence(pattern.body);
  if (separatorReplaced) *separatorReplaced = result.separatorReplaced;
  return std::move(result.text);
}

}  // namespace tunevine
