#pragma once

#include <cstddef>
#include <string_view>

namespace tunevine {

// Asks for every cache line of bytes ahead of their use, so that the waits of texts read in
// an order of no use to the memory (a sorted list's, say) overlap instead of adding up.
//
// GCC takes a loop of nothing but prefetches for an empty one and removes it whole once it is
// inlined; the empty asm statement in it is work it must keep.
inline void prefetchBytes(std::string_view bytes) {
  if (bytes.empty()) return;
  for (std::size_t at = 0; at < bytes.size(); at += 64) {
    __builtin_prefetch(bytes.data() + at);
    asm volatile("");
  }
  // Stepping from an address within a line may stop short of the last line.
  __builtin_prefetch(bytes.data() + bytes.size() - 1);
}

}  // namespace tunevine
