// Any 128 bytes through the tag block split: every field stays inside its range, stops at
// its first zero, and the genre number always has a text.
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "core/intake/tag_reader.h"
#include "fuzz/fuzz_support.h"

namespace {

using tunevine::fuzz::require;

// The field must be the bytes of its range up to the first zero, or the whole range.
void checkField(const std::array<unsigned char, tunevine::kTagBlockSize>& block,
                std::string_view field, std::size_t offset, std::size_t width, const char* name) {
  require(field.size() <= width, name);
  require(field.find('\0') == std::string_view::npos, name);
  require(std::memcmp(field.data(), block.data() + offset, field.size()) == 0, name);
  require(field.size() == width || block[offset + field.size()] == 0, name);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < tunevine::kTagBlockSize) return 0;
  std::array<unsigned char, tunevine::kTagBlockSize> block;
  std::memcpy(block.data(), data, block.size());

  const tunevine::TTagInfo tag = tunevine::splitTagBlock(block);
  checkField(block, tag.Id, 0, 3, "Id");
  checkField(block, tag.Title, 3, 30, "Title");
  checkField(block, tag.Artist, 33, 30, "Artist");
  checkField(block, tag.Album, 63, 30, "Album");
  checkField(block, tag.Year, 93, 4, "Year");
  checkField(block, tag.Comment, 97, 30, "Comment");
  require(tag.Genre <= tunevine::kUnknownGenre, "Genre above 147");
  require(tag.Genre == block[127] ||
              (block[127] > tunevine::kUnknownGenre && tag.Genre == tunevine::kUnknownGenre),
          "Genre not the last byte clamped to 147");
  require(!tag.GenreName().empty(), "Genre without a text");
  return 0;
}
