/*
 * Makes the benches' input out of seeds: trees of small tagged audio files, M3U lists over them,
 * and rows for an in-memory document. Everything starts from mixSeed, whose bits decide titles,
 * sizes, years and which list entries are missing, so nothing generated has to be stored. A list
 * entry asks its tree for a file and either keeps that path or alters it into one the tree never
 * makes. create() must run before a list's existing entries are really on the disk. The whole-file
 * helpers at the end serve the lists and the checks of other benches.
 */
#include "bench/bench_fixtures.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <stdexcept>
#include <utility>

#include "core/intake/genre_names.h"

namespace tunevine::bench {

namespace {

constexpr std::size_t kTagSize = 128;
constexpr std::size_t kAlbumsPerArtist = 10;
constexpr std::array<const char*, 3> kExtensions = {"mp3", "wma", "wav"};
// Mixed into a list's seed, so that a tree and a list given the same seed still draw different
// numbers.
constexpr std::uint64_t kListSalt = 0x6c697374ULL;
// A prime above any tree's size: index * stride runs through every file before repeating.
constexpr std::uint64_t kEntryStride = 2654435761ULL;

// Reads errno, so the failing call's value must still be in it.
[[noreturn]] void fail(const std::string& action, const std::string& path) {
  throw std::runtime_error(action + " \"" + path + "\": " + std::strerror(errno));
}

// The result must fit in 255 characters: snprintf returns the length of the untruncated text, and
// that length is copied. Texts of free length, such as the root, are therefore joined on outside.
template <typename... TArgs>
std::string format(const char* pattern, TArgs... args) {
  char buffer[256];
  const int length = std::snprintf(buffer, sizeof buffer, pattern, args...);
  return std::string(buffer, static_cast<std::size_t>(length));
}

// A folder that is already there is accepted, so create() can run again over the same root.
void makeFolder(const std::string& path) {
  if (::mkdir(path.c_str(), 0755) != 0 && errno != EEXIST) fail("Cannot create folder", path);
}

// write may take only a part of the bytes, so the loop goes on from where it stopped; an
// interrupted call is simply repeated.
void writeAll(int fd, const char* bytes, std::size_t size, const std::string& path) {
  while (size > 0) {
    const ssize_t done = ::write(fd, bytes, size);
    if (done < 0) {
      if (errno == EINTR) continue;
      fail("Cannot write file", path);
    }
    bytes += done;
    size -= static_cast<std::size_t>(done);
  }
}

// The block starts as zeros, so a short text is zero-padded, while one of full width gets no
// terminator. The fields adjoin: 3 + 30 = 33, 63, 93, then 4 bytes of year to 97 and 30 of comment
// to 127, the last byte.
std::array<unsigned char, kTagSize> tagBlockOf(const TAudioFileSpec& spec) {
  std::array<unsigned char, kTagSize> block{};
  const auto put = [&block](std::size_t offset, std::size_t width, const std::string& text) {
    std::memcpy(block.data() + offset, text.data(), std::min(width, text.size()));
  };
  put(0, 3, "TAG");
  put(3, 30, spec.title);
  put(33, 30, spec.artist);
  put(63, 30, spec.album);
  put(93, 4, spec.year);
  put(97, 30, spec.comment);
  block[127] = spec.genreByte;
  return block;
}

// Comments of every kind a tag holds: none, short, and one filling all 30 bytes (no zero).
std::string commentFor(std::uint64_t h) {
  // 7 gives "ripped 7"; 8 gives "Live at the Town Hall, 0000008", which is 23 characters and 7
  // digits.
  switch (h % 3) {
    case 0:
      return "";
    case 1:
      return format("ripped %llu", static_cast<unsigned long long>(h % 1000));
    default:
      return format("Live at the Town Hall, %07llu", static_cast<unsigned long long>(h % 10000000));
  }
}

}  // namespace

// A splitmix64 step, with unsigned wrap-around intended. For one seed, different indexes give
// different numbers, as each operation can be undone. Without the + 1, seed 0 and index 0 would
// stay 0 throughout.
std::uint64_t mixSeed(std::uint64_t seed, std::uint64_t index) {
  std::uint64_t z = seed + (index + 1) * 0x9e3779b97f4a7c15ULL;
  z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
  z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
  return z ^ (z >> 31);
}

// At least one folder is kept, because file() divides by the count.
TAudioTree::TAudioTree(std::string root, std::size_t fileCount, std::size_t folderCount,
                       std::uint64_t seed)
    : root_(std::move(root)),
      fileCount_(fileCount),
      folderCount_(std::max<std::size_t>(1, folderCount)),
      seed_(seed) {}

// Folder 23 is "Artist 002/Album 03".
std::string TAudioTree::folder(std::size_t index) const {
  return root_ +
         format("/Artist %03zu/Album %02zu", index / kAlbumsPerArtist, index % kAlbumsPerArtist);
}

// Files are dealt to the folders in turn: with 100 folders, file 205 is track 3 of folder 5.
// Folder and track together are unique, so paths never clash even when title numbers do. Changing
// which bits of h feed a field changes the fixtures of every seed.
TAudioFileSpec TAudioTree::file(std::size_t index) const {
  const std::uint64_t h = mixSeed(seed_, index);
  const std::size_t folderIndex = index % folderCount_;
  const std::size_t track = index / folderCount_ + 1;
  const unsigned titleNumber = static_cast<unsigned>(h % 100000);

  TAudioFileSpec spec;
  spec.path = folder(folderIndex) + format("/%02zu Title %05u.%s", track, titleNumber,
                                           kExtensions[index % kExtensions.size()]);
  // From 2048 to 6143 bytes: more than the tag block, and within the 8192 bytes of noise that
  // create() has to write from.
  spec.size = 2048 + (h >> 40) % 4096;
  spec.title = format("Title %05u", titleNumber);
  spec.artist = format("Artist %03zu", folderIndex / kAlbumsPerArtist);
  spec.album = format("Album %02zu", folderIndex % kAlbumsPerArtist);
  spec.year = format("%u", 1960 + static_cast<unsigned>((h >> 17) % 60));
  spec.comment = commentFor(h >> 33);
  spec.genreByte = static_cast<std::uint8_t>(h >> 24);
  return spec;
}

// Goes from the root down, as mkdir makes one level at a time; the root's own parent must exist.
void TAudioTree::create(TContent content) const {
  makeFolder(root_);
  // Rounds up: 25 folders need artists 0, 1 and 2.
  for (std::size_t artist = 0; artist * kAlbumsPerArtist < folderCount_; ++artist) {
    makeFolder(root_ + format("/Artist %03zu", artist));
  }
  for (std::size_t i = 0; i < folderCount_; ++i) makeFolder(folder(i));

  // The audio part is noise; only its length and the block after it matter.
  std::vector<char> body(8192);
  for (std::size_t i = 0; i < body.size(); ++i) {
    body[i] = static_cast<char>(mixSeed(seed_ ^ 0xb0d7, i));
  }
  for (std::size_t i = 0; i < fileCount_; ++i) {
    const TAudioFileSpec spec = file(i);
    const int fd = ::open(spec.path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) fail("Cannot create file", spec.path);
    if (content == TContent::tagged) {
      // A size of 2048 means 1920 bytes of noise and then the 128-byte block, which has to come
      // last.
      writeAll(fd, body.data(), spec.size - kTagSize, spec.path);
      const auto block = tagBlockOf(spec);
      writeAll(fd, reinterpret_cast<const char*>(block.data()), block.size(), spec.path);
    }
    // Some file systems report a failed write only at close.
    if (::close(fd) != 0) fail("Cannot write file", spec.path);
  }
}

// Only a reference to the tree is kept, so the tree must outlive the list and stay at its address.
TGeneratedList::TGeneratedList(const TAudioTree& tree, std::size_t entryCount, std::uint64_t seed)
    : tree_(tree), entryCount_(entryCount), seed_(seed ^ kListSalt) {}

TListEntry TGeneratedList::entry(std::size_t index) const {
  const std::uint64_t h = mixSeed(seed_, index);
  // The tree must hold at least one file. With 1000 files, entries 0, 1 and 2 name files 0, 761
  // and 522, and entry 1000 starts the round again.
  const std::size_t fileIndex = (index * kEntryStride) % tree_.fileCount();
  const TAudioFileSpec file = tree_.file(fileIndex);

  TListEntry entry;
  entry.exists = (h & 1) == 0;
  entry.length = format("%u", 60 + static_cast<unsigned>((h >> 20) % 540));
  entry.artist = file.artist;
  entry.title = file.title;
  if (entry.exists) {
    entry.location = file.path;
    return entry;
  }
  // Missing entries: mostly a file gone from a folder that is still there, sometimes a
  // whole album folder gone.
  const std::string_view path = file.path;
  // file() puts both a slash and an extension into every path, so neither search can fail.
  const std::size_t nameStart = path.rfind('/') + 1;
  const std::size_t dot = path.rfind('.');
  const std::string name(path.substr(nameStart, dot - nameStart));
  entry.title += " (live)";
  // One missing entry in four loses its folder: ".../Album 03 (bonus)/05 Title 00042.mp3". The
  // others get " (live)" after the name. file() makes neither form, so such paths stay missing.
  if ((h >> 12) % 4 == 0) {
    entry.location = std::string(path.substr(0, nameStart - 1)) + " (bonus)/" + name + ".mp3";
  } else {
    entry.location = std::string(path.substr(0, nameStart)) + name + " (live).mp3";
  }
  return entry;
}

std::string TGeneratedList::text() const {
  std::string text;
  // Only an estimate to save regrowing; a longer text still fits.
  text.reserve(16 + entryCount_ * (tree_.root().size() + 80));
  text += "#EXTM3U\r\n";
  for (std::size_t i = 0; i < entryCount_; ++i) {
    const TListEntry e = entry(i);
    text.append("#EXTINF:").append(e.length).append(",").append(e.artist).append(" - ");
    text.append(e.title).append("\r\n").append(e.location).append("\r\n");
  }
  return text;
}

std::size_t TGeneratedList::writeTo(const std::string& fileName) const {
  const std::string bytes = text();
  writeWholeFile(fileName, bytes);
  return bytes.size();
}

void writeWholeFile(const std::string& fileName, const std::string& bytes) {
  const int fd = ::open(fileName.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) fail("Cannot create file", fileName);
  writeAll(fd, bytes.data(), bytes.size(), fileName);
  if (::close(fd) != 0) fail("Cannot write file", fileName);
}

std::string readWholeFile(const std::string& fileName) {
  const int fd = ::open(fileName.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) fail("Cannot open file", fileName);
  struct stat info;
  if (::fstat(fd, &info) != 0) {
    ::close(fd);
    fail("Cannot open file", fileName);
  }
  // Sized once from fstat: bytes added to the file later are not read.
  std::string bytes(static_cast<std::size_t>(info.st_size), '\0');
  std::size_t got = 0;
  while (got < bytes.size()) {
    const ssize_t done = ::read(fd, bytes.data() + got, bytes.size() - got);
    if (done < 0 && errno == EINTR) continue;
    if (done <= 0) {
      // A read of 0 sets no errno, and fail() would otherwise report a stale one.
      if (done == 0) errno = EIO;  // the file got shorter while it was read
      ::close(fd);
      fail("Cannot read file", fileName);
    }
    got += static_cast<std::size_t>(done);
  }
  ::close(fd);
  return bytes;
}

TDocument longListRows(std::size_t count) {
  // Serves only as a generator, with about 20 files to a folder; create() is never called.
  const TAudioTree tree("/home/user/Music", count, std::max<std::size_t>(1, count / 20), 7);
  std::vector<TTrack> rows;
  rows.reserve(count);
  for (std::size_t i = 0; i < count; ++i) {
    const TAudioFileSpec spec = tree.file(i);
    const std::uint64_t h = mixSeed(11, i);
    // The test for 10 comes first: 370 gives an empty length, 74 gives "-1" and 5 gives "65".
    const std::string length =
        h % 10 == 0 ? "" : (h % 37 == 0 ? "-1" : std::to_string(60 + h % 600));
    // Points into spec.path, so it is good only within this round of the loop.
    const std::string_view name = std::string_view(spec.path).substr(spec.path.rfind('/') + 1);
    // Caps the stored byte, which can be anything up to 255, so that the index into GenreNames
    // never passes kUnknownGenre.
    const std::uint8_t genre = std::min<std::uint8_t>(spec.genreByte, kUnknownGenre);
    rows.emplace_back(TFieldTexts{{name, length, spec.artist, spec.title, "TAG", spec.album,
                                   spec.year, spec.comment, GenreNames[genre], spec.path}},
                      rsUntouched);
  }
  TDocument playlist;
  playlist.appendMany(std::move(rows));
  return playlist;
}

}  // namespace tunevine::bench
