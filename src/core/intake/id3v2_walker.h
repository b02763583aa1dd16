#pragma once

#include <cstdint>
#include <optional>

#include "core/intake/positioned_reader.h"
#include "core/intake/tag_stack.h"

namespace tunevine {

// What a walk over an ID3v2 tag found. Only the frames shown in the columns are read; the
// bodies of the others (pictures, objects, private data) are passed over unread.
struct TId3v2Walk {
  int majorVersion = 0;   // 2, 3 or 4; 0 for a tag of a version not read (its size still counts)
  std::uint64_t end = 0;  // the offset of the first byte after the tag, footer included
  TTagFields fields;
  // A shown frame is compressed or encrypted: the tag needs a full reader.
  bool needsFullReader = false;
};

// The ID3v2 tag at offset, or nothing when none starts there. A tag of ID3v2.2 or 2.3 with
// tag-wide unsynchronisation is read whole (its frames cannot be found otherwise); any other
// is walked frame by frame through the window.
std::optional<TId3v2Walk> walkId3v2(TReadWindow& window, std::uint64_t offset = 0);

// The size of an ID3v2 tag whose 10-byte header is given (header, body and footer); 0 when it
// is no ID3v2 header.
std::uint64_t id3v2TagSize(std::span<const unsigned char> header);

}  // namespace tunevine
