#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace tunevine {

// The position of the first byte of text that is one of Needles (none of them NUL), or
// text.size() when there is none. Sixteen bytes are compared at a time (SSE2 or NEON, by
// the compiler's vector types), since a list's texts are scanned once per field and a
// byte-by-byte loop was the larger part of printing them.
template <char... Needles>
std::size_t findFirstOf(std::string_view text) {
  static_assert(sizeof...(Needles) > 0 && ((Needles != '\0') && ...));
  using TBlock = unsigned char __attribute__((vector_size(16)));
  const auto firstHit = [](const TBlock& block) -> std::size_t {
    const auto hits = ((block == static_cast<unsigned char>(Needles)) | ...);
    std::uint64_t low;
    std::uint64_t high;
    std::memcpy(&low, &hits, 8);
    std::memcpy(&high, reinterpret_cast<const char*>(&hits) + 8, 8);
    if constexpr (std::endian::native == std::endian::big) {
      if (low) return static_cast<std::size_t>(std::countl_zero(low)) / 8;
      if (high) return 8 + static_cast<std::size_t>(std::countl_zero(high)) / 8;
    } else {
      if (low) return static_cast<std::size_t>(std::countr_zero(low)) / 8;
      if (high) return 8 + static_cast<std::size_t>(std::countr_zero(high)) / 8;
    }
    return 16;
  };
  std::size_t at = 0;
  TBlock block;
  for (; at + 16 <= text.size(); at += 16) {
    std::memcpy(&block, text.data() + at, 16);
    const std::size_t hit = firstHit(block);
    if (hit < 16) return at + hit;
  }
  if (at == text.size()) return text.size();
  // The tail: the last sixteen bytes once more, where there are that many, since the bytes
  // before it were ruled out already. Copying the few left into a block of their own and
  // reading it back stalls on the copy (the read waits for the stores), and that wait was
  // the larger part of the scan of a row's short texts.
  if (text.size() >= 16) {
    const std::size_t from = text.size() - 16;
    std::memcpy(&block, text.data() + from, 16);
    const std::size_t hit = firstHit(block);
    return hit < 16 ? from + hit : text.size();
  }
  for (; at < text.size(); ++at) {
    if (((text[at] == Needles) || ...)) return at;
  }
  return text.size();
}

// Whether every byte of text is below 0x80, eight at a time.
inline bool isAscii(std::string_view text) {
  std::uint64_t bits = 0;
  std::size_t at = 0;
  for (; at + 8 <= text.size(); at += 8) {
    std::uint64_t word;
    std::memcpy(&word, text.data() + at, 8);
    bits |= word;
  }
  for (; at < text.size(); ++at) bits |= static_cast<unsigned char>(text[at]);
  return (bits & 0x8080808080808080ULL) == 0;
}

}  // namespace tunevine
