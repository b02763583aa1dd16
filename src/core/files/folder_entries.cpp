#include "core/files/folder_entries.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <cstring>

#include "core/files/folder_name_rules.h"
#include "core/files/unique_fd.h"

namespace tunevine {

namespace {

// Below this many entries of one folder, a lookup each costs less than reading the listing.
constexpr std::size_t kListingMinimum = 5;
// A listing much longer than the entries asked about costs more to read than their tests.
constexpr std::size_t kListingBudgetBase = 128 * 1024;
constexpr std::size_t kListingBudgetPerMember = 2 * 1024;
constexpr std::size_t kListingChunk = 32 * 1024;

// The folder's own absence or unfitness: then stat() of any path inside fails as well.
bool openFailureMeansNoEntries(int error) {
  return error == ENOENT || error == ENOTDIR || error == ELOOP || error == ENAMETOOLONG;
}

}  // namespace

std::string_view namePartForBatch(std::string_view path) {
  const void* slash = ::memrchr(path.data(), '/', path.size());
  if (!slash) return path;
  return path.substr(static_cast<std::size_t>(static_cast<const char*>(slash) - path.data()) + 1);
}

bool TFolderEntryTester::regularAt(int folderFd, std::string_view name, int flags) {
  name_.assign(name);
  struct stat info;
  if (::fstatat(folderFd, name_.c_str(), &info, flags) != 0) return false;
  lookupSucceeded_ = true;
  return S_ISREG(info.st_mode);
}

void TFolderEntryTester::testEach(int folderFd, std::span<TFolderMember> members,
                                  const TPathAt& pathAt) {
  for (TFolderMember& member : members) {
    member.setExists(regularAt(folderFd, namePartForBatch(pathAt(member.index()))));
  }
}

void TFolderEntryTester::testEachPath(std::span<TFolderMember> members, const TPathAt& pathAt) {
  for (TFolderMember& member : members) member.setExists(fileExists(pathAt(member.index())));
}

bool TFolderEntryTester::readListing(int folderFd, std::size_t budget) {
  listingUsed_ = 0;
  for (;;) {
    if (listing_.size() - listingUsed_ < kListingChunk) {
      listing_.resize(std::max(listing_.size() * 2, listingUsed_ + kListingChunk));
    }
    const ssize_t got =
        ::getdents64(folderFd, listing_.data() + listingUsed_, listing_.size() - listingUsed_);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return false;
    if (got == 0) return true;
    listingUsed_ += static_cast<std::size_t>(got);
    if (listingUsed_ > budget) return false;
  }
}

void TFolderEntryTester::indexListing() {
  types_.clear();
  constexpr std::size_t kLengthAt = offsetof(struct dirent64, d_reclen);
  constexpr std::size_t kTypeAt = offsetof(struct dirent64, d_type);
  constexpr std::size_t kNameAt = offsetof(struct dirent64, d_name);
  for (std::size_t at = 0; at + kNameAt <= listingUsed_;) {
    const char* record = listing_.data() + at;
    unsigned short length = 0;
    std::memcpy(&length, record + kLengthAt, sizeof length);
    if (length <= kNameAt || at + length > listingUsed_) break;
    const char* name = record + kNameAt;
    const std::size_t nameLength = ::strnlen(name, length - kNameAt);
    types_.findOrAdd({name, nameLength}, static_cast<unsigned char>(record[kTypeAt]));
    at += length;
  }
}

void TFolderEntryTester::decideFromListing(int folderFd, std::span<TFolderMember> members,
                                           const TPathAt& pathAt) {
  // The names first, in a loop of their own: each lies in another row, and a loop that
  // only fetches them lets those reads overlap.
  names_.clear();
  for (const TFolderMember& member : members) {
    const std::string_view path = pathAt(member.index());
    __builtin_prefetch(path.data() + path.size() - 1);  // where the name is looked for
    names_.push_back(path);
  }
  for (std::string_view& name : names_) name = namePartForBatch(name);
  lookupSucceeded_ = false;
  regularMembers_.clear();
  int absentAreMissing = -1;  // asked of the file system only when a name is absent
  for (std::size_t k = 0; k < members.size(); ++k) {
    const std::string_view name = names_[k];
    const std::uint32_t* type = types_.find(name);
    if (!type) {
      if (absentAreMissing < 0) absentAreMissing = absentNamesAreMissing(folderFd);
      members[k].setExists(!absentAreMissing && regularAt(folderFd, name));
      continue;
    }
    switch (*type) {
      case DT_REG:
        regularMembers_.push_back(k);
        break;
      case DT_LNK:
      case DT_UNKNOWN:
        members[k].setExists(regularAt(folderFd, name));
        break;
      default:  // a folder, a device, a pipe or a socket
        members[k].setExists(false);
    }
  }
  if (regularMembers_.empty()) return;
  // A listed file is reached only through a folder that may be searched (listing needs
  // the read right, a lookup the search right). One lookup shows it for the whole folder;
  // where it fails (or finds the file changed), each file is tested on its own.
  const bool searchable =
      lookupSucceeded_ || regularAt(folderFd, names_[regularMembers_.front()], AT_SYMLINK_NOFOLLOW);
  for (const std::size_t k : regularMembers_) {
    members[k].setExists(searchable || regularAt(folderFd, names_[k]));
  }
}

void TFolderEntryTester::test(const char* folder, std::span<TFolderMember> members,
                              const TPathAt& pathAt) {
  if (members.size() == 1) {
    testEachPath(members, pathAt);
    return;
  }
  const TUniqueFd folderFd(::open(folder, O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (folderFd.get() < 0) {
    if (openFailureMeansNoEntries(errno)) {
      for (TFolderMember& member : members) member.setExists(false);
    } else {
      testEachPath(members, pathAt);  // it may be searched without being listed
    }
    return;
  }
  // A few entries are looked up in the open folder, which spares walking their whole paths.
  if (members.size() < kListingMinimum ||
      !readListing(folderFd.get(), kListingBudgetBase + kListingBudgetPerMember * members.size())) {
    testEach(folderFd.get(), members, pathAt);
    return;
  }
  indexListing();
  decideFromListing(folderFd.get(), members, pathAt);
}

}  // namespace tunevine
