// The batch form of the file-exists test: paths are grouped by folder, each folder is
// decided by a TFolderEntryTester (from its listing where it holds several entries), and
// the folders are shared out among the usable cores.
#include <sched.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstring>
#include <limits>
#include <thread>

#include "core/app/byte_string_table.h"
#include "core/app/file_exists.h"
#include "core/app/folder_entries.h"

namespace tunevine {

namespace {

// Folders with fewer entries than this are handed out to the threads in runs of about
// kSmallRun entries rather than one by one.
constexpr std::size_t kSmallFolder = 16;
constexpr std::size_t kSmallRun = 256;
// Below this many paths, starting threads costs more than they save.
constexpr std::size_t kParallelMinimum = 4096;
constexpr std::size_t kMaxThreads = 8;

// The paths of one folder: where they lie in the members, and the folder's name, spelled by
// the bytes of one of its paths rather than copied (a long list names tens of thousands
// of folders).
struct TFolderGroup {
  std::uint64_t hash = 0;
  std::uint32_t firstPath = 0;     // a path in the folder
  std::uint32_t folderLength = 0;  // of that path's folder part; 0 for "." (a name alone)
  std::uint32_t start = 0;         // into the members, grouped by folder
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

std::size_t usableCores() {
  cpu_set_t set;
  if (::sched_getaffinity(0, sizeof set, &set) == 0) {
    return static_cast<std::size_t>(std::max(1, CPU_COUNT(&set)));
  }
  return std::max(1u, std::thread::hardware_concurrency());
}

// The folders of the paths, each with its group; a lookup compares a folder with the
// bytes of the first path met in it.
class TFolderTable {
 public:
  explicit TFolderTable(const TPathAt& pathAt) : pathAt_(pathAt) {}

  // The group of folder, the folder of path number index; a new group when the folder is
  // new and add is true (otherwise the folder must be known).
  std::uint32_t groupOf(std::string_view folder, std::uint32_t index, std::string_view path,
                        bool add) {
    const bool alone = folder.data() != path.data();  // "." for a name without a folder
    if (add && (groups_.size() + 1) * 2 > slots_.size()) grow();
    const std::uint64_t hash = hashBytes(folder);
    std::size_t slot = hash & (slots_.size() - 1);
    for (; slots_[slot] != 0; slot = (slot + 1) & (slots_.size() - 1)) {
      const std::uint32_t id = slots_[slot] - 1;
      if (groups_[id].hash == hash && folderOf(id) == folder) return id;
    }
    const auto id = static_cast<std::uint32_t>(groups_.size());
    TFolderGroup& group = groups_.emplace_back();
    group.hash = hash;
    group.firstPath = index;
    group.folderLength = alone ? 0 : static_cast<std::uint32_t>(folder.size());
    slots_[slot] = id + 1;
    return id;
  }

  std::string_view folderOf(std::uint32_t id) const {
    const TFolderGroup& group = groups_[id];
    if (group.folderLength == 0) return ".";
    return pathAt_(group.firstPath).substr(0, group.folderLength);
  }

  std::vector<TFolderGroup>& groups() { return groups_; }
  // The slots are needed only while the paths are grouped.
  void dropLookup() { std::vector<std::uint32_t>().swap(slots_); }

 private:
  void grow() {
    slots_.assign(slots_.empty() ? 64 : slots_.size() * 2, 0);
    for (std::size_t id = 0; id < groups_.size(); ++id) {
      std::size_t slot = groups_[id].hash & (slots_.size() - 1);
      while (slots_[slot] != 0) slot = (slot + 1) & (slots_.size() - 1);
      slots_[slot] = static_cast<std::uint32_t>(id + 1);
    }
  }

  const TPathAt& pathAt_;
  std::vector<TFolderGroup> groups_;  // in the order first met
  std::vector<std::uint32_t> slots_;  // a group + 1; 0 is empty
};

// The paths are read twice in their own order, once to count them by folder and once to
// place each one's index in its folder's group: four bytes per path beside the rows the
// paths belong to, which is all the memory a batch takes apart from one entry per folder.
// Answers are kept in the members' top bits until the threads are done.
class TBatch {
 public:
  TBatch(std::size_t count, const TPathAt& pathAt)
      : pathAt_(pathAt), count_(count), folders_(pathAt) {}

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
  // Calls place(index, group) for each path that lies in a folder, in order. A path in the
  // same folder as the one before is placed without a lookup, as most are in a list kept
  // in album order.
  template <typename TPlace>
  void forEachInFolder(bool add, const TPlace& place) {
    std::string_view lastFolder;
    std::uint32_t lastGroup = 0;
    bool haveLast = false;
    for (std::size_t i = 0; i < count_; ++i) {
      const std::string_view path = pathAt_(i);
      std::string_view folder;
      if (!folderForBatch(path, folder)) continue;
      const auto index = static_cast<std::uint32_t>(i);
      if (!haveLast || folder != lastFolder) {
        lastGroup = folders_.groupOf(folder, index, path, add);
        lastFolder = folder;
        haveLast = true;
      }
      place(index, lastGroup);
    }
  }

  void groupByFolder() {
    std::vector<TFolderGroup>& groups = folders_.groups();
    std::size_t placed = 0;
    forEachInFolder(true, [&](std::uint32_t, std::uint32_t group) {
      ++groups[group].count;
      ++placed;
    });
    std::uint32_t start = 0;
    for (TFolderGroup& group : groups) {
      group.start = start;
      start += group.count;
      group.count = 0;  // counted again as the members are placed
    }
    members_.resize(placed);
    forEachInFolder(false, [&](std::uint32_t index, std::uint32_t id) {
      TFolderGroup& group = groups[id];
      members_[group.start + group.count++] = TFolderMember(index);
    });
    folders_.dropLookup();
  }

  void planWork() {
    const std::vector<TFolderGroup>& groups = folders_.groups();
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
    const std::vector<TFolderGroup>& groups = folders_.groups();
    for (std::size_t item = nextItem_++; item < work_.size(); item = nextItem_++) {
      for (std::uint32_t g = work_[item].firstGroup; g < work_[item].endGroup; ++g) {
        tester.test(folders_.folderOf(g), {members_.data() + groups[g].start, groups[g].count},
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
