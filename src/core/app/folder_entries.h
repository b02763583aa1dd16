#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/app/byte_string_table.h"
#include "core/app/file_exists.h"

namespace tunevine {

// One path of a batch inside the folder at hand: where its answer goes, and the low 32
// bits of hashBytes() of its name part (not empty), which tells most names absent from a
// listing without reading them.
struct TFolderMember {
  std::uint32_t index;
  std::uint32_t nameHash;
};

// Answers the file-exists test for the paths of one folder: one stat() for a single path;
// for a few, a lookup of each name in the opened folder; for more, one reading of the
// folder's listing, where plain stat() would walk the whole path once per entry. The
// answers are those of the plain test; a tester is reused folder after folder by one thread.
class TFolderEntryTester {
 public:
  // Writes 1 or 0 to answers[member.index] for each member of folder (as the batch opens
  // it: "." for names alone); pathAt(member.index) gives a member's whole path.
  void test(const char* folder, std::span<const TFolderMember> members, const TPathAt& pathAt,
            unsigned char* answers);

 private:
  void testEach(int folderFd, std::span<const TFolderMember> members, const TPathAt& pathAt,
                unsigned char* answers);
  void testEachPath(std::span<const TFolderMember> members, const TPathAt& pathAt,
                    unsigned char* answers);
  bool readListing(int folderFd, std::size_t budget);
  void indexListing();
  void decideFromListing(int folderFd, std::span<const TFolderMember> members,
                         const TPathAt& pathAt, unsigned char* answers);
  bool regularAt(int folderFd, std::string_view name, int flags = 0);

  std::string name_;  // a name with its NUL, for the system calls
  std::vector<char> listing_;
  std::size_t listingUsed_ = 0;
  TByteStringTable types_;  // name in the listing -> its d_type
  std::vector<const TFolderMember*> regularMembers_;
  bool lookupSucceeded_ = false;  // proves that the folder may be searched
};

// The name part of a path: after its last "/", or the whole path.
std::string_view namePartForBatch(std::string_view path);

}  // namespace tunevine
