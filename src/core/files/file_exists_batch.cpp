// The batch form of the file-exists test: paths are grouped by folder, each folder is
// decided by a TFolderEntryTester (from its listing where it holds several entries), and
// the folders are shared out among the usable cores.
#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstring>
#include <deque>
#include <limits>
#include <memory>
#include <thread>

#include "core/app/byte_string_table.h"
#include "core/app/usable_cores.h"
#include "core/files/file_exists.h"
#include "core/files/folder_entries.h"

namespace tunevine {

namespace {

// Folders with fewer entries than this are handed out to the threads in runs of about
// kSmallRun entries rather than one by one.
constexpr std::size_t kSmallFolder = 16;
constexpr std::size_t kSmallRun = 256;
// Below this many paths, starting threads costs more than they save.
constexpr std::size_t kParallelMinimum = 4096;
constexpr std::size_t kMaxThreads = 8;

// The paths of one folder: where they lie in the members, and the folder's name.
struct TFolderGroup {
  const char* folder = nullptr;  // ended by a NUL, for the system calls
  std::uint32_t folderLength = 0;
  std::uint32_t hash = 0;   // the low bits of hashBytes(folder)
  std::uint32_t start = 0;  // into the members, grouped by folder
  std::uint32_t count = 0;
};

// Consecutive groups one thread takes at a time.
struct TWorkItem {
  std::uint32_t firstGroup;
  std::uint32_t endGroup;
  std::uint32_t entries;
};

// The folder a path's name lies in, as the batch opens it ("." for a name alone); false
// when the path is decided without the disk: empty, holding a NUL, or ending in "/" (a
// folder, or nothing).
bool folderForBatch(std::string_view path, std::string_view& folder) {
  if (path.empty() || std::memchr(path.data(), '\0', path.size()) != nullptr) return false;
  const std::string_view name = namePartForBatch(path);
  if (name.empty()) return false;
  const std::size_t nameStart = path.size() - name.size();
  folder = nameStart == 0 ? "." : path.substr(0, std::max<std::size_t>(nameStart - 1, 1));
  return true;
}

// The folders of the paths, each with its group. The names are copied side by side into
// blocks of a fixed size: looked up once per path, they must not be read from the scattered
// rows, and blocks that never move take no spare room while the table grows.
class TFolderTable {
 public:
  // The group of folder, a new one when the folder is new.
  std::uint32_t groupOf(std::string_view folder) {
    slots_.makeRoomFor(groups_.size(), [this](std::size_t n) { return groups_[n].hash; });
    const auto hash = static_cast<std::uint32_t>(hashBytes(folder));
    const std::size_t slot = slots_.slotOf(hash, [&](std::size_t n) {
      return groups_[n].hash == hash && folderOf(groups_[n]) == folder;
    });
    if (slots_.entryAt(slot) != 0) return slots_.entryAt(slot) - 1;
    TFolderGroup& group = groups_.emplace_back();
    group.folder = copyOf(folder);
    group.folderLength = static_cast<std::uint32_t>(folder.size());
    group.hash = hash;
    slots_.fill(slot, groups_.size() - 1);
    return static_cast<std::uint32_t>(groups_.size() - 1);
  }

  static std::string_view folderOf(const TFolderGroup& group) {
    return {group.folder, group.folderLength};
  }

  std::deque<TFolderGroup>& groups() { return groups_; }
  // The slots are needed only while the paths are grouped.
  void dropLookup() { slots_.release(); }

 private:
  static constexpr std::size_t kBlockSize = 64 * 1024;

  const char* copyOf(std::string_view folder) {
    const std::size_t size = folder.size() + 1;
    if (blocks_.empty() || kBlockSize - blockUsed_ < size) {
      blocks_.push_back(std::make_unique_for_overwrite<char[]>(std::max(kBlockSize, size)));
      blockUsed_ = 0;
    }
    char* copy = blocks_.back().get() + blockUsed_;
    std::memcpy(copy, folder.data(), folder.size());
    copy[folder.size()] = '\0';
    blockUsed_ += size;
    return copy;
  }

  std::deque<TFolderGroup> groups_;  // in the order first met; a deque never copies them to grow
  THashSlots slots_;
  std::vector<std::unique_ptr<char[]>> blocks_;
  std::size_t blockUsed_ = 0;
};

// The paths are read once, in their own order, to note each one's folder; then each path's
// index is placed in its folder's run of the members. Four bytes per path for each, beside
// the rows the paths belong to; the folders' notes go before the tests start. A member
// also keeps its answer, in the top bit, until all are tested.
class TBatch {
 public:
  TBatch(std::size_t count, const TPathAt& pathAt) : pathAt_(pathAt), count_(count) {}

  std::vector<bool> run() {
    groupByFolder();
    planWork();
    const std::size_t threads =
        count_ < kParallelMinimum ? 1 : std::min({usableCores(), kMaxThreads, work_.size()});
    {
      std::vector<std::jthread> helpers;
      for (std::size_t i = 1; i < threads; ++i) helpers.emplace_back([this] { drainWork(); });
      drainWork();
    }
    std::vector<bool> answers(count_);  // paths decided without the disk stay false
    for (const TFolderMember& member : members_) {
      if (member.exists()) answers[member.index()] = true;
    }
    return answers;
  }

 private:
  // A path in the same folder as the one before is grouped without a lookup, as most are
  // in a list kept in album order.
  void groupByFolder() {
    constexpr std::uint32_t kNoFolder = std::numeric_limits<std::uint32_t>::max();
    std::deque<TFolderGroup>& groups = folders_.groups();
    std::vector<std::uint32_t> groupOf(count_, kNoFolder);
    std::string_view lastFolder;
    std::uint32_t id = 0;
    bool haveLast = false;
    std::size_t placed = 0;
    for (std::size_t i = 0; i < count_; ++i) {
      std::string_view folder;
      if (!folderForBatch(pathAt_(i), folder)) continue;
      if (!haveLast || folder != lastFolder) {
        id = folders_.groupOf(folder);
        lastFolder = folder;
        haveLast = true;
      }
      ++groups[id].count;
      groupOf[i] = id;
      ++placed;
    }
    folders_.dropLookup();
    std::uint32_t start = 0;
    for (TFolderGroup& group : groups) {
      group.start = start;
      start += group.count;
      group.count = 0;  // counted again as the members are placed
    }
    members_.resize(placed);
    for (std::size_t i = 0; i < count_; ++i) {
      if (groupOf[i] == kNoFolder) continue;
      TFolderGroup& group = groups[groupOf[i]];
      members_[group.start + group.count++] = TFolderMember(static_cast<std::uint32_t>(i));
    }
  }

  void planWork() {
    const std::deque<TFolderGroup>& groups = folders_.groups();
    TWorkItem small{0, 0, 0};
    const auto flushSmall = [&](std::uint32_t end) {
      if (small.entries > 0) work_.push_back({small.firstGroup, end, small.entries});
      small = {end, end, 0};
    };
    for (std::uint32_t g = 0; g < groups.size(); ++g) {
      if (groups[g].count >= kSmallFolder) {
        flushSmall(g);
        work_.push_back({g, g + 1, groups[g].count});
        small = {g + 1, g + 1, 0};
        continue;
      }
      small.entries += groups[g].count;
      if (small.entries >= kSmallRun) flushSmall(g + 1);
    }
    flushSmall(static_cast<std::uint32_t>(groups.size()));
    // Largest first, so that no thread is left with a long folder at the end.
    std::stable_sort(work_.begin(), work_.end(),
                     [](const TWorkItem& a, const TWorkItem& b) { return a.entries > b.entries; });
  }

  void drainWork() {
    TFolderEntryTester tester;
    const std::deque<TFolderGroup>& groups = folders_.groups();
    for (std::size_t item = nextItem_++; item < work_.size(); item = nextItem_++) {
      for (std::uint32_t g = work_[item].firstGroup; g < work_[item].endGroup; ++g) {
        tester.test(groups[g].folder, {members_.data() + groups[g].start, groups[g].count},
                    pathAt_);
      }
    }
  }

  const TPathAt& pathAt_;
  std::size_t count_;
  TFolderTable folders_;
  std::vector<TFolderMember> members_;
  std::vector<TWorkItem> work_;
  std::atomic<std::size_t> nextItem_{0};
};

}  // namespace

std::vector<bool> filesExist(std::size_t count, const TPathAt& pathAt) {
  if (count <= TFolderMember::kMaxIndex) return TBatch(count, pathAt).run();
  std::vector<bool> answers(count);
  for (std::size_t i = 0; i < count; ++i) answers[i] = fileExists(pathAt(i));
  return answers;
}

}  // namespace tunevine
