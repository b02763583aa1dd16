#pragma once

#include <string>
#include <string_view>

namespace tunevine::testing {

// A 128-byte ID3v1 block from its fields, each cut or padded with zeros to its width:
// identifier (3), title, artist, album (30 each), year (4), comment (30), genre (1).
inline std::string tagBlockWithId(std::string_view id, std::string_view title,
                                  std::string_view artist, std::string_view album,
                                  std::string_view year, std::string_view comment,
                                  unsigned char genre) {
  std::string block;
  auto put = [&block](std::string_view text, std::size_t width) {
    std::string field(text.substr(0, width));
    field.resize(width, '\0');
    block += field;
  };
  put(id, 3);
  put(title, 30);
  put(artist, 30);
  put(album, 30);
  put(year, 4);
  put(comment, 30);
  block += static_cast<char>(genre);
  return block;
}

// The same with the "TAG" identifier a tagged file carries.
inline std::string tagBlock(std::string_view title, std::string_view artist = {},
                            std::string_view album = {}, std::string_view year = {},
                            std::string_view comment = {}, unsigned char genre = 0) {
  return tagBlockWithId("TAG", title, artist, album, year, comment, genre);
}

}  // namespace tunevine::testing
