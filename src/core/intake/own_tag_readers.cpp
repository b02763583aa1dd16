/*
 * Reads the tags and playing length of MP3 and FLAC files with few reads, and gives an empty
 * result where TagLib has to take over. Both readers first walk a leading ID3v2 tag through a
 * TReadWindow, then go on in the same window from the tag's end to the audio frames or the FLAC
 * blocks, so bytes already read can serve again. The file's tail is read straight from the reader
 * and leaves that window as it is. What was found goes into a TTagStack, and its columns are made
 * last because they take the length.
 */
#include "core/intake/own_tag_readers.h"

#include <array>
#include <cstring>
#include <string_view>

#include "core/intake/id3v2_walker.h"
#include "core/intake/mpeg_duration.h"
#include "core/intake/tag_stack.h"
#include "core/intake/tag_text.h"

namespace tunevine {

namespace {

// The first read covers a tag without pictures and the first frames after it at once; past
// a picture, a small read finds the next frame or the audio's first frame and its header.
constexpr std::size_t kMpegWindow = 16 * 1024;
constexpr std::size_t kMpegWindowAfterJump = 4 * 1024;
// FLAC's metadata blocks before the pictures are small; a block header past a picture is
// read with what follows it.
constexpr std::size_t kFlacWindow = 4 * 1024;
constexpr std::size_t kTailSize = 128 + 32;  // an ID3v1 block and an APE footer before it
// Bounds the walk of a file whose blocks never carry the last flag; reaching the cap keeps what
// was found so far.
constexpr int kMostFlacBlocks = 1024;

// The file's last bytes: whether an ID3v1 block ends it (its fields added) and whether an APE
// tag stands at the end or before that block.
struct TTail {
  bool id3v1 = false;
  bool ape = false;
  TTagFields fields;
};

// A file under 128 bytes or a short read leaves both flags false. Files of 128 to 159 bytes get a
// read of 128, as they have no room for a footer before the block.
TTail readTail(IPositionedReader& reader) {
  TTail tail;
  const std::uint64_t size = reader.size();
  if (size < 128) return tail;
  std::array<unsigned char, kTailSize> bytes{};
  const std::size_t count = size >= kTailSize ? kTailSize : 128;
  if (reader.readAt(size - count, std::span(bytes).first(count)) != count) return tail;
  const unsigned char* block = bytes.data() + count - 128;
  tail.id3v1 = id3v1Fields(block, tail.fields);
  auto apeFooterAt = [&](const unsigned char* at) {
    return at >= bytes.data() && std::memcmp(at, "APETAGEX", 8) == 0;
  };
  // With 160 bytes read, a footer at the file's end starts at index 128 and one before an ID3v1
  // block at index 0. The second place counts only if that block is there.
  tail.ape = apeFooterAt(bytes.data() + count - 32) ||
             (count == kTailSize && tail.id3v1 && apeFooterAt(bytes.data()));
  return tail;
}

std::string id3v2Kind(const TId3v2Walk& walk) {
  return "ID3v2." + std::to_string(walk.majorVersion);
}

std::uint32_t littleEndian32(std::span<const unsigned char> b) {
  return (std::uint32_t{b[3]} << 24) | (std::uint32_t{b[2]} << 16) | (std::uint32_t{b[1]} << 8) |
         b[0];
}

// Folds only the ASCII letters of key, so upper has to be given in capitals: "Artist" matches
// "ARTIST".
bool sameKey(std::string_view key, std::string_view upper) {
  if (key.size() != upper.size()) return false;
  for (std::size_t i = 0; i < key.size(); ++i) {
    const char c = key[i] >= 'a' && key[i] <= 'z' ? static_cast<char>(key[i] - 32) : key[i];
    if (c != upper[i]) return false;
  }
  return true;
}

// A Vorbis comment block: the vendor, then "KEY=value" texts, every length little-endian.
TTagFields vorbisFields(std::span<const unsigned char> block) {
  TTagFields fields;
  std::vector<std::string> years;
  if (block.size() < 8) return fields;
  // Added in 64 bits, so a vendor length near 2^32 can't wrap round to a small offset and pass the
  // check below.
  std::uint64_t at = 4 + std::uint64_t{littleEndian32(block)};
  if (at + 4 > block.size()) return fields;
  const std::uint32_t count = littleEndian32(block.subspan(at));
  at += 4;
  // count comes from the file and may be far too large, so the block's end stops the loop as well.
  // That test also keeps at within the block, so the subtraction below can't go under zero.
  for (std::uint32_t i = 0; i < count && at + 4 <= block.size(); ++i) {
    const std::uint32_t length = littleEndian32(block.subspan(at));
    at += 4;
    if (length > block.size() - at) break;
    const std::string_view text(reinterpret_cast<const char*>(block.data() + at), length);
    at += length;
    const auto equals = text.find('=');
    if (equals == std::string_view::npos) continue;
    const std::string_view key = text.substr(0, equals);
    std::string value(text.substr(equals + 1));
    if (value.empty()) continue;
    if (sameKey(key, "ARTIST"))
      fields.artist.push_back(std::move(value));
    else if (sameKey(key, "TITLE"))
      fields.title.push_back(std::move(value));
    else if (sameKey(key, "ALBUM"))
      fields.album.push_back(std::move(value));
    else if (sameKey(key, "DATE"))
      fields.date.push_back(std::move(value));
    else if (sameKey(key, "YEAR"))
      years.push_back(std::move(value));
    else if (sameKey(key, "COMMENT"))
      fields.comment.push_back(std::move(value));
    else if (sameKey(key, "TRACKNUMBER"))
      fields.track.push_back(std::move(value));
    else if (sameKey(key, "GENRE")) {
      for (std::string& genre : genreTexts(value)) fields.genre.push_back(std::move(genre));
    }
  }
  // YEAR stands in only when no DATE had a value, whichever came first in the block.
  if (fields.date.empty()) fields.date = std::move(years);
  return fields;
}

}  // namespace

std::optional<TOwnTags> readMpegTags(IPositionedReader& reader) {
  TReadWindow window(reader, kMpegWindow, kMpegWindowAfterJump);
  const std::optional<TId3v2Walk> id3v2 = walkId3v2(window);
  if (id3v2 && id3v2->needsFullReader) return std::nullopt;
  const TTail tail = readTail(reader);
  if (tail.ape) return std::nullopt;
  const std::uint64_t audioStart = id3v2 ? id3v2->end : 0;
  const std::uint64_t audioEnd = reader.size() - (tail.id3v1 ? 128 : 0);
  const std::optional<TMpegDuration> duration = mpegDuration(window, audioStart, audioEnd);
  // No frame close behind the tag, yet bytes there: junk a tagger left, or no MP3 at all.
  // TagLib looks further.
  if (!duration && audioEnd > audioStart) return std::nullopt;
  TTagStack stack;
  if (id3v2 && id3v2->majorVersion != 0) stack.add(id3v2Kind(*id3v2), id3v2->fields);
  if (tail.id3v1) stack.add("ID3v1", tail.fields);
  TOwnTags own;
  // Without a duration this is reached only when no bytes lie between the tags; the file then
  // still gives its tags, with length 0.
  own.milliseconds = duration ? duration->milliseconds : 0;
  own.lengthEstimated = duration && duration->estimate;
  own.columns = stack.columns(own.milliseconds);
  return own;
}

std::optional<TOwnTags> readFlacTags(IPositionedReader& reader) {
  TReadWindow window(reader, kFlacWindow);
  const std::optional<TId3v2Walk> id3v2 = walkId3v2(window);
  if (id3v2 && id3v2->needsFullReader) return std::nullopt;
  std::uint64_t at = id3v2 ? id3v2->end : 0;
  const std::span<const unsigned char> magic = window.bytes(at, 4);
  if (magic.empty() || std::memcmp(magic.data(), "fLaC", 4) != 0) return std::nullopt;
  at += 4;
  bool streamInfo = false;
  std::optional<TTagFields> vorbis;
  std::uint64_t samples = 0;
  std::uint32_t sampleRate = 0;
  for (int blocks = 0; blocks < kMostFlacBlocks; ++blocks) {
    const std::span<const unsigned char> header = window.bytes(at, 4);
    if (header.empty()) break;
    const bool last = (header[0] & 0x80) != 0;
    const int type = header[0] & 0x7F;
    // A big-endian 24-bit length of the body alone. The header 84 00 01 00 is the last block, type
    // 4, with 256 bytes after these four.
    const std::uint32_t length = (std::uint32_t{header[1]} << 16) | (header[2] << 8) | header[3];
    at += 4;
    if (blocks == 0 && (type != 0 || length < 34)) return std::nullopt;  // STREAMINFO is first
    if (type == 0 && !streamInfo) {
      const std::span<const unsigned char> info = window.bytes(at, 34);
      if (info.empty()) return std::nullopt;
      streamInfo = true;
      // 20 bits over two and a half bytes: 0A C4 4x gives 40960 + 3136 + 4 = 44100. The sample
      // count below takes 36 bits, from the low half of byte 13 on.
      sampleRate = (std::uint32_t{info[10]} << 12) | (info[11] << 4) | (info[12] >> 4);
      samples = (std::uint64_t{info[13] & 0x0Fu} << 32) | (std::uint64_t{info[14]} << 24) |
                (std::uint64_t{info[15]} << 16) | (std::uint64_t{info[16]} << 8) | info[17];
    } else if (type == 4 && !vorbis) {
      const std::span<const unsigned char> block = window.bytes(at, length);
      // A block that runs past the file's end comes back empty, so vorbis stays unset rather than
      // half filled.
      if (block.size() == length) vorbis = vorbisFields(block);
    }
    at += length;
    if (last) break;
  }
  const TTail tail = readTail(reader);
  TTagStack stack;
  if (vorbis) stack.add("Vorbis", std::move(*vorbis));
  if (id3v2 && id3v2->majorVersion != 0) stack.add(id3v2Kind(*id3v2), id3v2->fields);
  if (tail.id3v1) stack.add("ID3v1", tail.fields);
  TOwnTags own;
  // Rounded to the nearest millisecond: 1000000 samples at 44100 Hz are 22675.74 ms and give
  // 22676. A rate of 0 leaves the length at 0, not known.
  if (sampleRate > 0)
    own.milliseconds = static_cast<std::int64_t>((samples * 1000 + sampleRate / 2) / sampleRate);
  own.columns = stack.columns(own.milliseconds);
  return own;
}

}  // namespace tunevine
