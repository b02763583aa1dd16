// What the fuzz targets share: the check that aborts with its reason, and a byte source
// that hands out its bytes in small chunks so that every boundary falls somewhere new.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "core/playlist/byte_source.h"

namespace tunevine::fuzz {

inline void require(bool holds, const char* what) {
  if (holds) return;
  std::fprintf(stderr, "broken: %s\n", what);
  std::abort();
}

// Chunks of 1 to cycle bytes in turn, starting at step; with burstEvery, every so many reads
// one of a few hundred bytes instead, so that a long input is not read a few bytes at a time
// all through.
class TTricklingSource : public IByteSource {
 public:
  TTricklingSource(std::string_view bytes, std::size_t step, std::size_t cycle,
                   std::size_t burstEvery = 0)
      : bytes_(bytes), step_(step), cycle_(cycle), burstEvery_(burstEvery) {}
  std::ptrdiff_t read(char* buffer, std::size_t size) override {
    ++reads_;
    const bool burst = burstEvery_ != 0 && reads_ % burstEvery_ == 0;
    const std::size_t wanted = burst ? 200 + step_ * 37 : step_;
    const std::size_t count = std::min({size, bytes_.size(), wanted});
    std::copy_n(bytes_.data(), count, buffer);
    bytes_.remove_prefix(count);
    step_ = step_ % cycle_ + 1;
    return static_cast<std::ptrdiff_t>(count);
  }

 private:
  std::string_view bytes_;
  std::size_t step_;
  std::size_t cycle_;
  std::size_t burstEvery_;
  std::size_t reads_ = 0;
};

}  // namespace tunevine::fuzz
