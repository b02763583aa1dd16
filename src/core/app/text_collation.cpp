#include "core/app/text_collation.h"

#include <cwchar>
#include <cwctype>
#include <string>

namespace tunevine {

namespace {

// A byte that is not a character of the locale becomes a code point of the low surrogate
// range, which no decoded text holds, so it neither vanishes nor equals a real character.
constexpr wchar_t kUndecodableBase = 0xDC00;

std::wstring foldedWide(std::string_view text) {
  std::wstring out;
  out.reserve(text.size());
  std::mbstate_t state{};
  std::size_t at = 0;
  while (at < text.size()) {
    wchar_t wide = 0;
    const std::size_t used = std::mbrtowc(&wide, text.data() + at, text.size() - at, &state);
    if (used == static_cast<std::size_t>(-1) || used == static_cast<std::size_t>(-2)) {
      out.push_back(static_cast<wchar_t>(kUndecodableBase + static_cast<unsigned char>(text[at])));
      state = std::mbstate_t{};
      ++at;
      continue;
    }
    // A NUL byte decodes to L'\0' with a length of 0; it is kept like any character, though
    // wcscoll below stops at it.
    out.push_back(static_cast<wchar_t>(std::towlower(static_cast<std::wint_t>(wide))));
    at += used == 0 ? 1 : used;
  }
  return out;
}

}  // namespace

int compareIgnoringCase(std::string_view a, std::string_view b) {
  if (a.empty() || b.empty()) return a.empty() ? (b.empty() ? 0 : -1) : 1;
  const std::wstring wideA = foldedWide(a);
  const std::wstring wideB = foldedWide(b);
  const int collated = std::wcscoll(wideA.c_str(), wideB.c_str());
  if (collated != 0) return collated;
  // wcscoll stops at a NUL and may call distinct texts equal; the folded code points decide.
  return wideA.compare(wideB);
}

}  // namespace tunevine
