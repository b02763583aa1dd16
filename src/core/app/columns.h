#pragma once

#include <array>
#include <string_view>

namespace tunevine {

// The list's columns in display order: column 0 shows the caption, column n the
// sub-item n - 1. Captions are shown as they stand.
struct TColumnInfo {
  std::string_view caption;
  int width;
};

inline constexpr std::array<TColumnInfo, 10> kListColumns = {{
    {"File name", 200},
    {"Length", 50},
    {"Artist", 150},
    {"Title", 150},
    {"ID", 40},
    {"Album", 100},
    {"Year", 40},
    {"Comment", 100},
    {"Genre", 80},
    {"Location", 400},
}};

}  // namespace tunevine
