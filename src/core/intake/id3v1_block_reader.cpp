/*
 * Builds columns from the block that readTagBlock fetches: the historic reader copies the split
 * fields as they are, while the marked one returns empty columns unless id3v1Fields accepts the
 * block.
 */
#include "core/intake/id3v1_block_reader.h"

#include "core/intake/tag_stack.h"

namespace tunevine {

TAudioTags historicColumns(const TTagInfo& tag) {
  return {{},        tag.Artist, tag.Title,   tag.Id,
          tag.Album, tag.Year,   tag.Comment, std::string(tag.GenreName())};
}

std::string blockTrack(const std::array<unsigned char, kTagBlockSize>& block) {
  if (block[0] != 'T' || block[1] != 'A' || block[2] != 'G') return {};
  // Track 0 counts as no track: 0 and 7 in these two bytes give "7", 0 and 0 give nothing.
  if (block[125] != 0 || block[126] == 0) return {};
  return std::to_string(block[126]);
}

TAudioTags THistoricBlockReader::read(int fd) const {
  return historicColumns(splitTagBlock(readTagBlock(fd)));
}

TAudioTags TMarkedBlockReader::read(int fd) const {
  const std::array<unsigned char, kTagBlockSize> block = readTagBlock(fd);
  TTagFields fields;
  if (!id3v1Fields(block.data(), fields)) return {};
  TTagStack stack;
  stack.add("ID3v1", std::move(fields));
  return stack.columns(0);
}

}  // namespace tunevine
