// Arbitrary bytes as an MP3 and as a FLAC file through our own tag readers: besides crashes,
// sanitizer reports and hangs, it checks that the ID3v2 walk finds the same fields whatever
// the size of the windows it reads through, that a tag's end never comes before its start,
// and that the readers read a bounded amount of a small file.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "core/intake/id3v2_walker.h"
#include "core/intake/own_tag_readers.h"
#include "core/intake/positioned_reader.h"
#include "fuzz/fuzz_support.h"

namespace {

using tunevine::fuzz::require;

class TCountingReader final : public tunevine::IPositionedReader {
 public:
  explicit TCountingReader(std::vector<unsigned char> bytes) : inner_(std::move(bytes)) {}
  std::size_t readAt(std::uint64_t offset, std::span<unsigned char> into) override {
    const std::size_t got = inner_.readAt(offset, into);
    bytes += got;
    return got;
  }
  std::uint64_t size() const override { return inner_.size(); }
  std::uint64_t bytes = 0;

 private:
  tunevine::TMemoryReader inner_;
};

bool sameFields(const tunevine::TTagFields& a, const tunevine::TTagFields& b) {
  return a.artist == b.artist && a.title == b.title && a.album == b.album && a.date == b.date &&
         a.comment == b.comment && a.genre == b.genre && a.track == b.track;
}

// Windows are at most 16 KiB and a walk rereads at most a few per header it looks at.
void requireBoundedReads(const TCountingReader& reader, std::size_t size) {
  require(reader.bytes <= 64 * (size + 16 * 1024), "read far more than the file holds");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::vector<unsigned char> bytes(data, data + size);

  tunevine::TMemoryReader whole(bytes);
  tunevine::TReadWindow wide(whole, size + 1);
  tunevine::TReadWindow narrow(whole, 1 + (size > 0 ? data[0] % 64 : 0));
  // Small windows after a jump, large ones otherwise, as the MPEG reader reads.
  tunevine::TReadWindow jumpy(whole, 1 + (size > 1 ? data[1] % 128 : 0),
                              1 + (size > 2 ? data[2] % 16 : 0));
  const auto once = tunevine::walkId3v2(wide);
  for (tunevine::TReadWindow* window : {&narrow, &jumpy}) {
    const auto again = tunevine::walkId3v2(*window);
    require(once.has_value() == again.has_value(), "a tag found in one window size only");
    if (!once) continue;
    require(once->end >= 10, "a tag ending before its header");
    require(once->end == again->end && once->majorVersion == again->majorVersion,
            "the tag's size depends on the window");
    require(once->needsFullReader == again->needsFullReader, "full reader depends on the window");
    require(sameFields(once->fields, again->fields), "fields depend on the window");
  }

  TCountingReader mpeg(bytes);
  if (const auto tags = tunevine::readMpegTags(mpeg)) {
    require(tags->milliseconds >= 0, "a negative length");
  }
  requireBoundedReads(mpeg, size);
  TCountingReader flac(bytes);
  if (const auto tags = tunevine::readFlacTags(flac)) {
    require(tags->milliseconds >= 0, "a negative length");
  }
  requireBoundedReads(flac, size);
  return 0;
}
