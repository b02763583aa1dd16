#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

namespace tunevine {

// The texts a track carries, in the order the list shows them: the file's name first, the
// file's full path last.
enum class TField : std::uint8_t {
  fileName,
  length,
  artist,
  title,
  id,
  album,
  year,
  comment,
  genre,
  location,
};

inline constexpr std::size_t kFieldCount = 10;

inline constexpr std::array<TField, kFieldCount> kAllFields = {
    TField::fileName, TField::length, TField::artist,  TField::title, TField::id,
    TField::album,    TField::year,   TField::comment, TField::genre, TField::location,
};

constexpr std::size_t fieldIndex(TField field) {
  return static_cast<std::size_t>(field);
}

// The heading each field's column shows.
constexpr std::string_view fieldCaption(TField field) {
  constexpr std::array<std::string_view, kFieldCount> captions = {
      "File name", "Length", "Artist",  "Title", "ID",
      "Album",     "Year",   "Comment", "Genre", "Location",
  };
  return captions[fieldIndex(field)];
}

// The field shown in a column of the list, which shows them all in their own order.
constexpr std::optional<TField> fieldOfColumn(int column) {
  if (column < 0 || column >= static_cast<int>(kFieldCount)) return std::nullopt;
  return kAllFields[static_cast<std::size_t>(column)];
}

// All the texts of one track, by field. The views point into the caller's texts.
struct TFieldTexts : std::array<std::string_view, kFieldCount> {
  using std::array<std::string_view, kFieldCount>::operator[];
  std::string_view& operator[](TField field) { return (*this)[fieldIndex(field)]; }
  const std::string_view& operator[](TField field) const { return (*this)[fieldIndex(field)]; }
};

}  // namespace tunevine
