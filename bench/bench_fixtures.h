#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "core/document/document.h"
#include "support/temp_dir.h"

namespace tunevine::bench {

// The benches' scratch folder: the tests' temporary folder, under a name of its own.
class TScratchFolder : public testing::TTempDir {
 public:
  TScratchFolder() : TTempDir("tunevine-bench") {}
};

// A number that depends only on the seed and the index, so that fixtures need not be
// kept in memory: any entry can be made again to check what was read back.
std::uint64_t mixSeed(std::uint64_t seed, std::uint64_t index);

// One audio file of a generated tree, and the ID3v1 block it ends with.
struct TAudioFileSpec {
  std::string path;
  std::size_t size = 0;  // the whole file, tag block included
  std::string title;
  std::string artist;
  std::string album;
  std::string year;
  std::string comment;
  std::uint8_t genreByte = 0;  // as stored: above 147 on some files
};

// A tree of audio-named files (".mp3", ".wma", ".wav") of a few KB each, spread over
// folders Artist NNN/Album NN, every file ending with a 128-byte "TAG" block.
class TAudioTree {
 public:
  TAudioTree(std::string root, std::size_t fileCount, std::size_t folderCount, std::uint64_t seed);

  const std::string& root() const { return root_; }
  std::size_t fileCount() const { return fileCount_; }
  std::size_t folderCount() const { return folderCount_; }
  std::string folder(std::size_t index) const;
  TAudioFileSpec file(std::size_t index) const;  // made from the seed, not from the disk

  // Writes the folders and files; throws std::runtime_error naming what failed. Without
  // tags the files are left empty: enough where only their existence counts.
  enum class TContent { tagged, empty };
  void create(TContent content = TContent::tagged) const;

 private:
  std::string root_;
  std::size_t fileCount_;
  std::size_t folderCount_;
  std::uint64_t seed_;
};

// One entry of a generated list: the info-line texts and the path line.
struct TListEntry {
  std::string length;
  std::string artist;
  std::string title;
  std::string location;
  bool exists = false;
};

// An extended M3U list over a tree, in a shuffled order: about half of its absolute paths
// name files of the tree, the rest files that are not there, mostly in folders that are.
// Entry i stands for file i * a large prime (modulo the tree's size), so that a list of
// twice the tree's size names each file about once and a folder's entries lie apart.
// Lines end with CR LF.
class TGeneratedList {
 public:
  TGeneratedList(const TAudioTree& tree, std::size_t entryCount, std::uint64_t seed);

  std::size_t entryCount() const { return entryCount_; }
  TListEntry entry(std::size_t index) const;
  // The whole file text; it is also exactly what the list writer makes of its rows.
  std::string text() const;
  // Writes text() to the file; returns its size.
  std::size_t writeTo(const std::string& fileName) const;

 private:
  const TAudioTree& tree_;
  std::size_t entryCount_;
  std::uint64_t seed_;
};

// A long list as the folder add would give it, with list-file lengths (some empty, some
// "-1"): the rows of a tree that is never written to the disk. For the sort benches.
TDocument longListRows(std::size_t count);

void writeWholeFile(const std::string& fileName, const std::string& bytes);
std::string readWholeFile(const std::string& fileName);

}  // namespace tunevine::bench
