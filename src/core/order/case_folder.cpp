#include "core/order/case_folder.h"

#include <cwchar>
#include <cwctype>
#include <string>

namespace tunevine {

namespace {

// A byte that is not a character of the locale becomes a code point of the low surrogate
// range, which no decoded text holds, so it neither vanishes nor equals a real character.
constexpr wchar_t kUndecodableBase = 0xDC00;

// Decodes the text in the locale's character set and hands each character, lower-cased, to
// emit. With a table, an ASCII byte that stands for itself alone is looked up while the
// decoder is in its initial state; without one, every byte goes through the decoder. Both
// give the same characters.
template <typename TSink>
void foldCase(std::string_view text, const wchar_t* asciiTable, wchar_t needsDecoder,
              TSink&& emit) {
  std::mbstate_t state{};
  bool initial = true;
  std::size_t at = 0;
  while (at < text.size()) {
    const auto byte = static_cast<unsigned char>(text[at]);
    if (asciiTable && initial && byte < 0x80 && asciiTable[byte] != needsDecoder) {
      emit(asciiTable[byte]);
      ++at;
      continue;
    }
    wchar_t wide = 0;
    const std::size_t used = std::mbrtowc(&wide, text.data() + at, text.size() - at, &state);
    if (used == static_cast<std::size_t>(-1) || used == static_cast<std::size_t>(-2)) {
      emit(static_cast<wchar_t>(kUndecodableBase + byte));
      state = std::mbstate_t{};
      initial = true;
      ++at;
      continue;
    }
    // A NUL byte decodes to L'\0' with a length of 0; it is kept like any character.
    emit(static_cast<wchar_t>(std::towlower(static_cast<std::wint_t>(wide))));
    at += used == 0 ? 1 : used;
    initial = std::mbsinit(&state) != 0;
  }
}

void appendUtf8(wchar_t character, std::string& out) {
  char bytes[6];
  out.append(bytes, putUtf8(character, bytes));
}

}  // namespace

std::wstring foldedWideDirect(std::string_view text) {
  std::wstring out;
  out.reserve(text.size());
  foldCase(text, nullptr, 0, [&out](wchar_t c) { out.push_back(c); });
  return out;
}

TCaseFolder::TCaseFolder() {
  for (int value = 0; value < 128; ++value) {
    const char byte = static_cast<char>(value);
    std::mbstate_t state{};
    wchar_t wide = 0;
    const std::size_t used = std::mbrtowc(&wide, &byte, 1, &state);
    const bool alone = used == (value == 0 ? 0u : 1u) && std::mbsinit(&state);
    ascii_[value] =
        alone ? static_cast<wchar_t>(std::towlower(static_cast<std::wint_t>(wide))) : kNeedsDecoder;
  }
}

void TCaseFolder::appendFolded(std::string_view text, std::string& out) const {
  // Most texts are ASCII that folds to ASCII: written straight into place.
  const std::size_t start = out.size();
  out.resize(start + text.size());
  char* write = out.data() + start;
  std::size_t at = 0;
  for (; at < text.size(); ++at) {
    const auto byte = static_cast<unsigned char>(text[at]);
    if (byte >= 0x80 || ascii_[byte] == kNeedsDecoder || ascii_[byte] >= 0x80) break;
    *write++ = static_cast<char>(ascii_[byte]);
  }
  out.resize(static_cast<std::size_t>(write - out.data()));
  if (at == text.size()) return;
  // The decoder is in its initial state here, as it would be after those bytes.
  foldCase(text.substr(at), ascii_.data(), kNeedsDecoder, [&out](wchar_t c) {
    if (c >= 0 && c < 0x80) {
      out.push_back(static_cast<char>(c));
    } else {
      appendUtf8(c, out);
    }
  });
}

std::string TCaseFolder::folded(std::string_view text) const {
  std::string out;
  out.reserve(text.size());
  appendFolded(text, out);
  return out;
}

std::wstring TCaseFolder::foldedWide(std::string_view text) const {
  // As appendFolded: the ASCII bytes that stand for themselves straight into place, which
  // for the paths of a long list is nearly all of them; a character at a time through the
  // decoder's sink was a tenth of a long sort's time.
  std::wstring out(text.size(), L'\0');
  std::size_t at = 0;
  for (; at < text.size(); ++at) {
    const auto byte = static_cast<unsigned char>(text[at]);
    if (byte >= 0x80 || ascii_[byte] == kNeedsDecoder) break;
    out[at] = ascii_[byte];
  }
  out.resize(at);
  if (at == text.size()) return out;
  foldCase(text.substr(at), ascii_.data(), kNeedsDecoder, [&out](wchar_t c) { out.push_back(c); });
  return out;
}

int compareFoldedWide(const std::wstring& a, const std::wstring& b) {
  if (a.empty() || b.empty()) return a.empty() ? (b.empty() ? 0 : -1) : 1;
  const int collated = std::wcscoll(a.c_str(), b.c_str());
  if (collated != 0) return collated;
  // wcscoll stops at a NUL and may call distinct texts equal; the folded code points decide.
  return a.compare(b);
}

}  // namespace tunevine
