#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace tunevine {

// The texts of a column with each value once, for work that costs per value: indexOf[i] is
// the place in distinct of the value of texts[i]. With asGiven, the values are the texts
// themselves, each its own value (distinct and indexOf stay empty).
struct TDistinctTexts {
  bool asGiven = false;
  std::vector<std::string_view> distinct;
  std::vector<std::uint32_t> indexOf;
};

// Finds the repeats when a look at the first texts shows that there are many (an artist or
// year column); where nearly every value differs (a location column) it takes the texts as
// they are, each its own value, which is as right and spares the search (and a copy of a
// long list's texts).
TDistinctTexts distinctTexts(std::span<const std::string_view> texts);

}  // namespace tunevine
