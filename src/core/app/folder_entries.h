#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/app/byte_string_table.h"

namespace tunevine {

using TPathAt = std::function<std::string_view(std::size_t index)>;

// Answers the file-exists test for several paths in one folder from one reading of the
// folder's listing, where plain stat() would walk the whole path once per entry. The
// answers are those of the plain test; a tester is reused folder after folder by one thread.
class TFolderEntryTester {
 public:
  // members are indices for pathAt; each of their paths is folder + "/" + a non-empty name
  // (a name alone for folder "."). Writes 1 or 0 to answers[index] for each of them.
  void test(std::string_view folder, std::span<const std::uint32_t> members, const TPathAt& pathAt,
            unsigned char* answers);

 private:
  bool readListing(int folderFd, std::size_t budget);
  void indexListing();
  void decideFromListing(int folderFd, std::span<const std::uint32_t> members,
                         const TPathAt& pathAt, unsigned char* answers);
  bool regularAt(int folderFd, std::string_view name, int flags = 0);

  std::string terminated_;  // a folder or name with its NUL, for the system calls
  std::vector<char> listing_;
  std::size_t listingUsed_ = 0;
  TByteStringTable types_;  // name in the listing -> its d_type
  std::vector<std::uint32_t> regularMembers_;
  bool lookupSucceeded_ = false;  // proves that the folder may be searched
};

}  // namespace tunevine
