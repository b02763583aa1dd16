#include "core/intake/id3v1_block_reader.h"

#include <sys/stat.h>
#include <unistd.h>

#include "core/intake/tag_text.h"

namespace tunevine {

namespace {

std::string trimmed(std::string_view text) {
  const auto first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  return std::string(text.substr(first, text.find_last_not_of(' ') - first + 1));
}

std::string markedText(std::string_view raw) {
  return latin1ToUtf8(trimmed(raw));
}

}  // namespace

std::array<unsigned char, kTagBlockSize> readTagBlock(int fd) {
  std::array<unsigned char, kTagBlockSize> block{};
  struct stat info;
  if (::fstat(fd, &info) != 0) return block;
  const off_t size = info.st_size;
  const off_t at = size >= static_cast<off_t>(kTagBlockSize) ? size - kTagBlockSize : 0;
  (void)::pread(fd, block.data(), block.size(), at);
  return block;
}

TAudioTags historicColumns(const TTagInfo& tag) {
  return {{},        tag.Artist, tag.Title,   tag.Id,
          tag.Album, tag.Year,   tag.Comment, std::string(tag.GenreName())};
}

std::string blockTrack(const std::array<unsigned char, kTagBlockSize>& block) {
  if (block[0] != 'T' || block[1] != 'A' || block[2] != 'G') return {};
  if (block[125] != 0 || block[126] == 0) return {};
  return std::to_string(block[126]);
}

TAudioTags THistoricBlockReader::read(int fd) const {
  return historicColumns(splitTagBlock(readTagBlock(fd)));
}

TAudioTags TMarkedBlockReader::read(int fd) const {
  const std::array<unsigned char, kTagBlockSize> block = readTagBlock(fd);
  const TTagInfo tag = splitTagBlock(block);
  if (tag.Id != "TAG") return {};
  const unsigned char genreByte = block[127];
  TAudioTags columns;
  columns.Id = "ID3v1";
  columns.Artist = markedText(tag.Artist);
  columns.Title = markedText(tag.Title);
  columns.Album = markedText(tag.Album);
  columns.Year = yearOf(tag.Year);
  columns.Comment = markedText(tag.Comment);
  if (genreByte < kGenreCount) columns.Genre = std::string(GenreNames[genreByte]);
  columns.Track = blockTrack(block);
  return columns;
}

}  // namespace tunevine
