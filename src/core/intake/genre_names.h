#pragma once

#include <array>
#include <string_view>

namespace tunevine {

inline constexpr int kGenreCount = 148;
inline constexpr int kUnknownGenre = 147;

// The texts of the ID3v1 genre numbers, shown exactly as they stand.
extern const std::array<std::string_view, kGenreCount> GenreNames;

}  // namespace tunevine
