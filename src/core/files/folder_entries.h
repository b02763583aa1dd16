#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/app/byte_string_table.h"
#include "core/files/file_exists.h"

namespace tunevine {

// One path of a batch inside the folder at hand: its place in the batch, and its answer
// once the tester has given it. Four bytes, since a batch holds one per path of a list.
class TFolderMember {
 public:
  static constexpr std::uint32_t kMaxIndex = 0x7fffffff;

  TFolderMember() = default;
  explicit TFolderMember(std::uint32_t index) : word_(index) {}
  std::uint32_t index() const { return word_ & kMaxIndex; }
  bool exists() const { return (word_ >> 31) != 0; }
  void setExists(bool exists) { word_ = index() | (static_cast<std::uint32_t>(exists) << 31); }

 private:
  std::uint32_t word_ = 0;  // the index, and the answer in the top bit
};

// Answers the file-exists test for the paths of one folder: one stat() for a single path;
// for a few, a lookup of each name in the opened folder; for more, one reading of the
// folder's listing, where plain stat() would walk the whole path once per entry. The
// answers are those of the plain test; a tester is reused folder after folder by one thread.
class TFolderEntryTester {
 public:
  // Gives each member of folder (as the batch opens it: "." for names alone) its answer;
  // pathAt(member.index()) gives a member's whole path.
  void test(const char* folder, std::span<TFolderMember> members, const TPathAt& pathAt);

 private:
  void testEach(int folderFd, std::span<TFolderMember> members, const TPathAt& pathAt);
  void testEachPath(std::span<TFolderMember> members, const TPathAt& pathAt);
  bool readListing(int folderFd, std::size_t budget);
  void indexListing();
  void decideFromListing(int folderFd, std::span<TFolderMember> members, const TPathAt& pathAt);
  bool regularAt(int folderFd, std::string_view name, int flags = 0);

  std::string name_;  // a name with its NUL, for the system calls
  std::vector<char> listing_;
  std::size_t listingUsed_ = 0;
  TByteStringTable types_;                   // name in the listing -> its d_type
  std::vector<std::string_view> names_;      // the members' names, in their order
  std::vector<std::size_t> regularMembers_;  // members listed as ordinary files
  bool lookupSucceeded_ = false;             // proves that the folder may be searched
};

// The name part of a path: after its last "/", or the whole path.
std::string_view namePartForBatch(std::string_view path);

}  // namespace tunevine
