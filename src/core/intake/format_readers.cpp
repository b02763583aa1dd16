#include "core/intake/format_readers.h"

#include <array>
#include <vector>

#include "core/intake/own_tag_readers.h"
#include "core/intake/positioned_reader.h"
#include "core/intake/taglib_readers.h"

namespace tunevine {

namespace {

// One of our own readers in front of TagLib's reader of the same format, which knows the
// format by the same bytes and names and reads what ours leaves.
class TOwnFormat final : public ITagFormatReader {
 public:
  using TRead = std::optional<TOwnTags> (*)(IPositionedReader&);
  TOwnFormat(const ITagFormatReader& tagLib, TRead read) : tagLib_(tagLib), read_(read) {}

  bool recognizes(const TFileHead& head) const override { return tagLib_.recognizes(head); }
  std::span<const std::string_view> extensions() const override { return tagLib_.extensions(); }
  TAudioTags read(int fd) const override {
    TFdReader reader(fd);
    if (std::optional<TOwnTags> own = read_(reader)) return std::move(own->columns);
    return tagLib_.read(fd);
  }

 private:
  const ITagFormatReader& tagLib_;
  TRead read_;
};

std::vector<const ITagFormatReader*> collect() {
  static const TOwnFormat mpeg(tagLibMpegReader(), readMpegTags);
  static const TOwnFormat flac(tagLibFlacReader(), readFlacTags);
  std::vector<const ITagFormatReader*> readers;
  for (const ITagFormatReader* reader : tagLibReaders()) {
    if (reader == &tagLibMpegReader()) {
      readers.push_back(&mpeg);
    } else if (reader == &tagLibFlacReader()) {
      readers.push_back(&flac);
    } else {
      readers.push_back(reader);
    }
  }
  return readers;
}

}  // namespace

std::span<const ITagFormatReader* const> formatReaders() {
  static const std::vector<const ITagFormatReader*> readers = collect();
  return readers;
}

}  // namespace tunevine
