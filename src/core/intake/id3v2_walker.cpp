#include "core/intake/id3v2_walker.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <string_view>
#include <vector>

#include "core/intake/id3v2_text.h"
#include "core/intake/tag_text.h"

namespace tunevine {

namespace {

// A shown frame longer than this is no text anyone reads in a column: passed over.
constexpr std::uint32_t kLongestShownFrame = 1 << 20;
constexpr std::size_t kWindowOfUnsynchronised = 1 << 16;

enum class TShown { none, artist, title, album, date, year, genre, comment, track };

struct TFrameName {
  std::string_view id;
  TShown shown;
};

// ID3v2.3 and 2.4 frames; TYER and TDRC both give the year (2.3 taggers write one or the other).
constexpr std::array<TFrameName, 8> kShownFrames = {{{"TPE1", TShown::artist},
                                                     {"TIT2", TShown::title},
                                                     {"TALB", TShown::album},
                                                     {"TDRC", TShown::date},
                                                     {"TYER", TShown::year},
                                                     {"TCON", TShown::genre},
                                                     {"COMM", TShown::comment},
                                                     {"TRCK", TShown::track}}};
constexpr std::array<TFrameName, 7> kShownFramesV2 = {{{"TP1", TShown::artist},
                                                       {"TT2", TShown::title},
                                                       {"TAL", TShown::album},
                                                       {"TYE", TShown::year},
                                                       {"TCO", TShown::genre},
                                                       {"COM", TShown::comment},
                                                       {"TRK", TShown::track}}};

TShown shownFrame(std::string_view id, int version) {
  if (version == 2) {
    for (const TFrameName& frame : kShownFramesV2) {
      if (frame.id == id) return frame.shown;
    }
    return TShown::none;
  }
  for (const TFrameName& frame : kShownFrames) {
    if (frame.id == id) return frame.shown;
  }
  return TShown::none;
}

bool isFrameIdByte(unsigned char c) {
  return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

bool isFrameId(std::span<const unsigned char> bytes, std::size_t length) {
  return bytes.size() >= length &&
         std::all_of(bytes.begin(), bytes.begin() + length, isFrameIdByte);
}

std::uint32_t bigEndian(std::span<const unsigned char> b, std::size_t count) {
  std::uint32_t value = 0;
  for (std::size_t i = 0; i < count; ++i) value = (value << 8) | b[i];
  return value;
}

std::uint32_t syncsafe(std::span<const unsigned char> b) {
  return (std::uint32_t{b[0]} << 21) | (std::uint32_t{b[1]} << 14) | (std::uint32_t{b[2]} << 7) |
         b[3];
}

bool isSyncsafe(std::span<const unsigned char> b) {
  return ((b[0] | b[1] | b[2] | b[3]) & 0x80) == 0;
}

// Undoes unsynchronisation: every 0xFF 0x00 pair stands for 0xFF.
std::vector<unsigned char> resynchronised(std::span<const unsigned char> bytes) {
  std::vector<unsigned char> out;
  out.reserve(bytes.size());
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    out.push_back(bytes[i]);
    if (bytes[i] == 0xFF && i + 1 < bytes.size() && bytes[i + 1] == 0x00) ++i;
  }
  return out;
}

void takeFrame(TShown shown, std::span<const unsigned char> body, TTagFields& fields) {
  if (body.empty()) return;
  if (shown == TShown::comment) {
    for (std::string& text : id3v2PlainComment(body)) fields.comment.push_back(std::move(text));
    return;
  }
  std::vector<std::string> values = id3v2TextValues(body[0], body.subspan(1));
  std::vector<std::string>* into = nullptr;
  switch (shown) {
    case TShown::artist:
      into = &fields.artist;
      break;
    case TShown::title:
      into = &fields.title;
      break;
    case TShown::album:
      into = &fields.album;
      break;
    case TShown::date:
    case TShown::year:
      into = &fields.date;
      break;
    case TShown::track:
      into = &fields.track;
      break;
    case TShown::genre:
      for (const std::string& value : values) {
        for (std::string& genre : genreTexts(value)) fields.genre.push_back(std::move(genre));
      }
      return;
    case TShown::comment:
    case TShown::none:
      return;
  }
  // A recording date comes before a bare year.
  if (shown == TShown::date) {
    into->insert(into->begin(), values.begin(), values.end());
  } else {
    for (std::string& value : values) into->push_back(std::move(value));
  }
}

struct TFrameHeader {
  std::uint32_t size = 0;
  std::size_t headerSize = 0;
  bool compressedOrEncrypted = false;
  bool unsynchronised = false;
  std::size_t extraBytes = 0;  // group id, encryption method and data length before the body
};

// The frames of one tag between first and end of the window's reader, walked one header at
// a time.
class TFrameWalk {
 public:
  // everyFrameUnsynchronised: an ID3v2.4 tag whose header says so, which stands for every
  // frame whether the frame's own flag is set or not.
  TFrameWalk(TReadWindow& window, int version, bool everyFrameUnsynchronised = false)
      : window_(window), version_(version), everyFrameUnsynchronised_(everyFrameUnsynchronised) {}

  void run(std::uint64_t at, std::uint64_t end, TId3v2Walk& walk) {
    const std::size_t headerSize = version_ == 2 ? 6 : 10;
    const std::size_t idSize = version_ == 2 ? 3 : 4;
    while (at + headerSize <= end) {
      const std::span<const unsigned char> read = window_.bytes(at, headerSize);
      if (read.empty() || !isFrameId(read, idSize)) return;  // padding, or the tag's end
      // A copy: looking ahead for the next frame may read another window.
      std::array<unsigned char, 10> copy{};
      std::copy(read.begin(), read.end(), copy.begin());
      const std::span<const unsigned char> bytes = std::span(copy).first(headerSize);
      const TFrameHeader header = parseHeader(bytes, at, end);
      const std::uint64_t bodyAt = at + headerSize;
      if (header.size > end - bodyAt) return;  // a frame past the tag's end ends the walk
      const std::string_view id(reinterpret_cast<const char*>(bytes.data()), idSize);
      const TShown shown = shownFrame(id, version_);
      if (shown != TShown::none && header.size <= kLongestShownFrame) {
        if (header.compressedOrEncrypted) {
          walk.needsFullReader = true;
        } else if (header.size > header.extraBytes) {
          readBody(bodyAt + header.extraBytes, header.size - header.extraBytes,
                   header.unsynchronised, shown, walk.fields);
        }
      }
      at = bodyAt + header.size;
    }
  }

 private:
  TFrameHeader parseHeader(std::span<const unsigned char> bytes, std::uint64_t at,
                           std::uint64_t end) {
    TFrameHeader header;
    if (version_ == 2) {
      header.size = bigEndian(bytes.subspan(3), 3);
      header.headerSize = 6;
      return header;
    }
    header.headerSize = 10;
    const std::span<const unsigned char> size = bytes.subspan(4, 4);
    header.size = version_ == 4 && isSyncsafe(size) ? syncsafe(size) : bigEndian(size, 4);
    if (version_ == 4 && isSyncsafe(size) && header.size > 127 &&
        !nextLooksRight(at, header.size, end)) {
      // Some taggers write ID3v2.4 frame sizes as plain numbers, as ID3v2.3 had them.
      if (nextLooksRight(at, bigEndian(size, 4), end)) header.size = bigEndian(size, 4);
    }
    const unsigned char format = bytes[9];
    if (version_ == 3) {
      header.compressedOrEncrypted = (format & 0xC0) != 0;
      header.extraBytes = (format & 0x20) ? 1 : 0;
    } else {
      header.compressedOrEncrypted = (format & 0x0C) != 0;
      header.unsynchronised = (format & 0x02) != 0 || everyFrameUnsynchronised_;
      header.extraBytes = ((format & 0x40) ? 1 : 0) + ((format & 0x01) ? 4 : 0);
    }
    return header;
  }

  // Whether a frame of this size at at is followed by a frame, padding or the tag's end.
  bool nextLooksRight(std::uint64_t at, std::uint32_t size, std::uint64_t end) {
    const std::uint64_t next = at + 10 + size;
    if (next == end) return true;
    if (next > end || next + 4 > end) return false;
    const std::span<const unsigned char> bytes = window_.bytes(next, 4);
    if (bytes.empty()) return false;
    return isFrameId(bytes, 4) || bigEndian(bytes, 4) == 0;
  }

  void readBody(std::uint64_t at, std::uint32_t size, bool unsynchronised, TShown shown,
                TTagFields& fields) {
    const std::span<const unsigned char> body = window_.bytes(at, size);
    if (body.size() != size) return;
    if (unsynchronised) {
      const std::vector<unsigned char> plain = resynchronised(body);
      takeFrame(shown, plain, fields);
    } else {
      takeFrame(shown, body, fields);
    }
  }

  TReadWindow& window_;
  int version_;
  bool everyFrameUnsynchronised_;
};

}  // namespace

std::uint64_t id3v2TagSize(std::span<const unsigned char> header) {
  if (header.size() < 10 || std::memcmp(header.data(), "ID3", 3) != 0) return 0;
  if (header[3] == 0xFF || header[4] == 0xFF || !isSyncsafe(header.subspan(6, 4))) return 0;
  const bool footer = header[3] == 4 && (header[5] & 0x10) != 0;
  return 10 + std::uint64_t{syncsafe(header.subspan(6, 4))} + (footer ? 10 : 0);
}

std::optional<TId3v2Walk> walkId3v2(TReadWindow& window, std::uint64_t offset) {
  const std::span<const unsigned char> header = window.bytes(offset, 10);
  const std::uint64_t size = id3v2TagSize(header);
  if (size == 0) return std::nullopt;
  TId3v2Walk walk;
  walk.end = offset + size;
  const int version = header[3];
  const unsigned char flags = header[5];
  const std::uint64_t bodySize = syncsafe(header.subspan(6, 4));
  if (version < 2 || version > 4) return walk;
  if (version == 2 && (flags & 0x40) != 0) {
    walk.needsFullReader = true;  // ID3v2.2's compression, which no tagger defined
    return walk;
  }
  walk.majorVersion = version;
  const std::uint64_t fileEnd = window.reader().size();
  const std::uint64_t bodyEnd = std::min(offset + 10 + bodySize, fileEnd);
  if ((flags & 0x80) != 0 && version < 4) {
    // Tag-wide unsynchronisation: frame sizes count the bytes after it is undone, so the
    // tag is read whole and walked in memory.
    std::vector<unsigned char> raw(
        static_cast<std::size_t>(bodyEnd - std::min(bodyEnd, offset + 10)));
    raw.resize(window.reader().readAt(offset + 10, raw));
    TMemoryReader memory(resynchronised(raw));
    TReadWindow inMemory(memory, kWindowOfUnsynchronised);
    std::uint64_t first = 0;
    if (version == 3 && (flags & 0x40) != 0) {
      const std::span<const unsigned char> extended = inMemory.bytes(0, 4);
      if (extended.empty()) return walk;
      first = 4 + std::uint64_t{bigEndian(extended, 4)};
    }
    TFrameWalk(inMemory, version).run(first, memory.size(), walk);
    return walk;
  }
  std::uint64_t first = offset + 10;
  if (version >= 3 && (flags & 0x40) != 0) {
    const std::span<const unsigned char> extended = window.bytes(first, 4);
    if (extended.empty()) return walk;
    // ID3v2.3 counts the extended header without its size field, 2.4 with it.
    first += version == 3 ? 4 + std::uint64_t{bigEndian(extended, 4)}
                          : std::uint64_t{isSyncsafe(extended) ? syncsafe(extended) : 0};
  }
  // ID3v2.4 counts frame sizes as stored, so its frames are walked and undone one by one.
  TFrameWalk(window, version, version == 4 && (flags & 0x80) != 0).run(first, bodyEnd, walk);
  return walk;
}

}  // namespace tunevine
