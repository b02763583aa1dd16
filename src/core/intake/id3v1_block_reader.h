#pragma once

#include "core/intake/audio_tags.h"
#include "core/intake/tag_reader.h"

namespace tunevine {

// The last 128 bytes of any file split as an ID3v1 block, as the historic rules read every
// added file: raw bytes, the block's first three bytes as the ID, no length.
class THistoricBlockReader final : public ITagFormatReader {
 public:
  bool recognizes(const TFileHead&) const override { return false; }
  std::span<const std::string_view> extensions() const override { return {}; }
  TAudioTags read(int fd) const override;
};

// The reader of last resort for a file no other reader knows: the ID3v1 block, read only
// when it is marked "TAG", its texts taken as ISO-8859-1.
class TMarkedBlockReader final : public ITagFormatReader {
 public:
  bool recognizes(const TFileHead&) const override { return false; }
  std::span<const std::string_view> extensions() const override { return {}; }
  TAudioTags read(int fd) const override;
};

// The columns of a block as the historic rules show them.
TAudioTags historicColumns(const TTagInfo& tag);

// The track number of an ID3v1.1 block (marked "TAG", the comment's last byte behind a
// zero), or empty.
std::string blockTrack(const std::array<unsigned char, kTagBlockSize>& block);

}  // namespace tunevine
