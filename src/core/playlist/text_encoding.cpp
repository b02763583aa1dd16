/*
 * Converts list text to UTF-8 and back: whole strings in an 8-bit encoding through iconv, and a
 * UTF-16 byte stream by hand. One table ties each encoding to its caption and iconv name, and the
 * lookups read it. The 8-bit conversions go one character at a time, so that whatever iconv
 * rejects can be handled alone; both directions must agree on that handling, or bytes would not
 * survive the round trip. The UTF-16 source refills its buffer from the source below it and hands
 * the result out in pieces of the caller's size.
 */
#include "core/playlist/text_encoding.h"

#include <iconv.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdint>

namespace tunevine {

namespace {

// The caption is also the word encodingOfName matches, so changing one changes which names are
// accepted. iconvName is a plain C string because iconv_open needs a terminating zero.
struct TEncodingInfo {
  TTextEncoding encoding;
  std::string_view caption;
  const char* iconvName;
};

// infoOf dereferences its search result unchecked, so every TTextEncoding value needs a row here.
// textEncodings gives the rows in this order.
constexpr std::array<TEncodingInfo, 11> kEncodings = {{
    {TTextEncoding::utf8, "UTF-8", "UTF-8"},
    {TTextEncoding::windows1250, "Windows-1250", "WINDOWS-1250"},
    {TTextEncoding::windows1251, "Windows-1251", "WINDOWS-1251"},
    {TTextEncoding::windows1252, "Windows-1252", "WINDOWS-1252"},
    {TTextEncoding::iso8859_1, "ISO-8859-1", "ISO-8859-1"},
    {TTextEncoding::iso8859_2, "ISO-8859-2", "ISO-8859-2"},
    {TTextEncoding::iso8859_5, "ISO-8859-5", "ISO-8859-5"},
    {TTextEncoding::iso8859_7, "ISO-8859-7", "ISO-8859-7"},
    {TTextEncoding::iso8859_9, "ISO-8859-9", "ISO-8859-9"},
    {TTextEncoding::iso8859_15, "ISO-8859-15", "ISO-8859-15"},
    {TTextEncoding::koi8r, "KOI8-R", "KOI8-R"},
}};

const TEncodingInfo& infoOf(TTextEncoding encoding) {
  return *std::ranges::find(kEncodings, encoding, &TEncodingInfo::encoding);
}

char lowerAscii(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c + ('a' - 'A')) : c;
}

// Expects a code point up to 0x10FFFF that is no surrogate; the callers see to that. U+20AC takes
// the three-byte branch and comes out as E2 82 AC.
void appendUtf8(std::string& out, std::uint32_t code) {
  if (code < 0x80) {
    out += static_cast<char>(code);
  } else if (code < 0x800) {
    out += static_cast<char>(0xC0 | (code >> 6));
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else if (code < 0x10000) {
    out += static_cast<char>(0xE0 | (code >> 12));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (code >> 18));
    out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  }
}

// The length of the valid UTF-8 sequence at the text's start, or 0.
std::size_t utf8SequenceLength(std::string_view text) {
  // The text must not be empty, since its first byte is read at once. Without the cast a signed
  // char would make 0xC2 negative and the range tests would fail.
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned char lead = byte(0);
  if (lead < 0x80) return 1;
  std::size_t length = 0;
  std::uint32_t code = 0;
  // 0xC0 and 0xC1 are left out because they could only start an overlong two-byte form, so the
  // overlong test below needs no case for length 2.
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
    code = lead & 0x1F;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    code = lead & 0x0F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    code = lead & 0x07;
  } else {
    return 0;
  }
  if (text.size() < length) return 0;
  for (std::size_t i = 1; i < length; ++i) {
    if ((byte(i) & 0xC0) != 0x80) return 0;
    code = (code << 6) | (byte(i) & 0x3F);
  }
  // E0 80 AF decodes to 0x2F, which fits in one byte, so it is refused; F4 90 80 80 gives
  // 0x110000, past the last code point.
  const bool overlong = (length == 3 && code < 0x800) || (length == 4 && code < 0x10000);
  if (overlong || (code >= 0xD800 && code <= 0xDFFF) || code > 0x10FFFF) return 0;
  return length;
}

// One conversion descriptor per call: the texts are short and conversions rare.
class TIconv {
 public:
  TIconv(const char* to, const char* from) : cd_(::iconv_open(to, from)) {}
  ~TIconv() {
    if (ok()) ::iconv_close(cd_);
  }
  TIconv(const TIconv&) = delete;
  TIconv& operator=(const TIconv&) = delete;
  // iconv_open reports failure as -1, not as null. Callers test this before they convert, and the
  // destructor before it closes.
  bool ok() const { return cd_ != reinterpret_cast<iconv_t>(-1); }
  // Converts one character's bytes; false when it has no form in the target.
  bool convert(std::string_view in, std::string& out) {
    std::array<char, 16> buffer;
    char* inPtr = const_cast<char*>(in.data());
    std::size_t inLeft = in.size();
    char* outPtr = buffer.data();
    std::size_t outLeft = buffer.size();
    ::iconv(cd_, nullptr, nullptr, nullptr, nullptr);
    // The reset above drops any state an earlier character left. The result goes to a local buffer
    // first, so on this failure out is unchanged and the caller can append a substitute.
    if (::iconv(cd_, &inPtr, &inLeft, &outPtr, &outLeft) == static_cast<std::size_t>(-1)) {
      return false;
    }
    out.append(buffer.data(), static_cast<std::size_t>(outPtr - buffer.data()));
    return inLeft == 0;
  }

 private:
  iconv_t cd_;
};

}  // namespace

std::span<const TTextEncoding> textEncodings() {
  static const std::array<TTextEncoding, kEncodings.size()> all = [] {
    std::array<TTextEncoding, kEncodings.size()> list{};
    for (std::size_t i = 0; i < kEncodings.size(); ++i) list[i] = kEncodings[i].encoding;
    return list;
  }();
  return all;
}

std::string_view encodingCaption(TTextEncoding encoding) {
  return infoOf(encoding).caption;
}

std::optional<TTextEncoding> encodingOfName(std::string_view name) {
  for (const TEncodingInfo& info : kEncodings) {
    // The lengths must match too, so "iso-8859-1" does not find ISO-8859-15.
    if (std::ranges::equal(info.caption, name,
                           [](char a, char b) { return lowerAscii(a) == lowerAscii(b); })) {
      return info.encoding;
    }
  }
  return std::nullopt;
}

bool isValidUtf8(std::string_view text) {
  while (!text.empty()) {
    const std::size_t length = utf8SequenceLength(text);
    if (length == 0) return false;
    text.remove_prefix(length);
  }
  return true;
}

std::string fromEightBit(std::string_view bytes, TTextEncoding encoding) {
  if (encoding == TTextEncoding::utf8) return std::string(bytes);
  TIconv iconv("UTF-8", infoOf(encoding).iconvName);
  std::string out;
  out.reserve(bytes.size() * 2);
  for (const char c : bytes) {
    const auto byte = static_cast<unsigned char>(c);
    // ASCII bytes skip iconv. When iconv does not know the encoding, every other byte takes the
    // same way as an undefined one and becomes the code point of its own number.
    if (byte < 0x80 || !iconv.ok() || !iconv.convert(std::string_view(&c, 1), out)) {
      appendUtf8(out, byte);
    }
  }
  return out;
}

std::optional<std::string> toEightBit(std::string_view utf8, TTextEncoding encoding) {
  if (encoding == TTextEncoding::utf8) return std::string(utf8);
  TIconv iconv(infoOf(encoding).iconvName, "UTF-8");
  TIconv back("UTF-8", infoOf(encoding).iconvName);
  std::string out;
  out.reserve(utf8.size());
  while (!utf8.empty()) {
    const std::size_t length = utf8SequenceLength(utf8);
    if (length == 0) return std::nullopt;
    const std::string_view character = utf8.substr(0, length);
    utf8.remove_prefix(length);
    if (length == 1) {
      out += character[0];
      continue;
    }
    if (iconv.ok() && iconv.convert(character, out)) continue;
    // A control character U+0080..U+00FF that stands for a byte the encoding leaves
    // undefined.
    const auto lead = static_cast<unsigned char>(character[0]);
    if (length == 2 && (lead == 0xC2 || lead == 0xC3)) {
      // U+0081 is C2 81 in UTF-8: the lead's low two bits give 0x80, the second byte adds 0x01,
      // and the byte is 0x81.
      const char byte = static_cast<char>(((lead & 0x03) << 6) | (character[1] & 0x3F));
      std::string probe;
      // The byte is used only if the encoding gives it no character of its own. U+0080 is refused
      // in Windows-1252, because byte 0x80 would read back as the euro sign.
      if (!back.ok() || !back.convert(std::string_view(&byte, 1), probe)) {
        out += byte;
        continue;
      }
    }
    return std::nullopt;
  }
  return out;
}

std::ptrdiff_t TUtf16Source::read(char* buffer, std::size_t size) {
  // A loop, because a refill can succeed and still decode nothing, as when a single byte arrives.
  // Once the end was seen the source is not read again.
  while (given_ == decoded_.size()) {
    decoded_.clear();
    given_ = 0;
    if (ended_) return 0;
    if (!refill()) return -1;
  }
  // The cut is made by bytes, so a small buffer may end in the middle of a UTF-8 character; the
  // next read continues it.
  const std::size_t count = std::min(size, decoded_.size() - given_);
  std::copy_n(decoded_.data() + given_, count, buffer);
  given_ += count;
  return static_cast<std::ptrdiff_t>(count);
}

bool TUtf16Source::refill() {
  std::array<char, 1 << 14> chunk;
  const std::ptrdiff_t got = source_.read(chunk.data(), chunk.size());
  if (got < 0) return false;
  // The decoding below still runs at the end, so that a high surrogate held back from the last
  // read comes out as U+FFFD.
  if (got == 0) ended_ = true;
  raw_.append(chunk.data(), static_cast<std::size_t>(got));
  const auto unitAt = [&](std::size_t i) -> std::uint32_t {
    const auto a = static_cast<unsigned char>(raw_[i]);
    const auto b = static_cast<unsigned char>(raw_[i + 1]);
    return bigEndian_ ? (a << 8) | b : (b << 8) | a;
  };
  std::size_t at = 0;
  while (at + 2 <= raw_.size()) {
    const std::uint32_t unit = unitAt(at);
    if (unit >= 0xD800 && unit <= 0xDBFF) {
      if (at + 4 > raw_.size()) {
        if (!ended_) break;  // the pair's second half comes with the next read
        appendUtf8(decoded_, 0xFFFD);
        at += 2;
        continue;
      }
      const std::uint32_t low = unitAt(at + 2);
      if (low >= 0xDC00 && low <= 0xDFFF) {
        // Each half carries ten bits: D83D DE00 gives 0x10000 + 0xF400 + 0x200 = U+1F600.
        appendUtf8(decoded_, 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00));
        at += 4;
        continue;
      }
      // Only the unpaired half is consumed. D83D 0041 gives U+FFFD, and the next round decodes the
      // "A".
      appendUtf8(decoded_, 0xFFFD);
      at += 2;
      continue;
    }
    appendUtf8(decoded_, unit >= 0xDC00 && unit <= 0xDFFF ? 0xFFFD : unit);
    at += 2;
  }
  // At most three bytes stay for the next refill: a high surrogate and one odd byte.
  raw_.erase(0, at);
  return true;
}

}  // namespace tunevine
