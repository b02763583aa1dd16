#pragma once

#include <span>
#include <string>
#include <string_view>

namespace tunevine {

// What one audio file gives the columns of its row, as the row shows it.
struct TAudioTags {
  std::string Length;  // whole seconds, empty when not known
  std::string Artist;
  std::string Title;
  std::string Id;  // which tags the file holds ("ID3v2.4+ID3v1"), or the block's first bytes
  std::string Album;
  std::string Year;
  std::string Comment;
  std::string Genre;  // the genre's text
  // The track number as the tag gives it ("3", "03", "3/12"); no column shows it, the
  // rename tool's patterns use it.
  std::string Track = {};

  friend bool operator==(const TAudioTags&, const TAudioTags&) = default;
};

// How the first bytes of a file look to the readers: the file's own first bytes, and those
// after an ID3v2 tag at its front (which any format may carry there).
struct TFileHead {
  std::span<const unsigned char> front;
  std::span<const unsigned char> afterId3v2;  // empty when the file starts with no ID3v2 tag
};

// One kind of audio file: how it is known (by its first bytes, by its extension) and how
// its tags and length are read.
class ITagFormatReader {
 public:
  virtual ~ITagFormatReader() = default;
  // True when the first bytes show this format beyond doubt.
  virtual bool recognizes(const TFileHead& head) const = 0;
  // Extensions in lower case with their dot (".mp3"); none for a reader chosen otherwise.
  virtual std::span<const std::string_view> extensions() const = 0;
  // Reads an open ordinary file, which stays open. Reads only: the file is never written.
  // A file that is not of this format after all gives what could be read, or nothing.
  virtual TAudioTags read(int fd) const = 0;
};

}  // namespace tunevine
