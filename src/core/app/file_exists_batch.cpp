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

struct TFolderGroup {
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

std::size_t usableCores() {
  cpu_set_t set;
  if (::sched_getaffinity(0, sizeof set, &set) == 0) {
    return static_cast<std::size_t>(std::max(1, CPU_COUNT(&set)));
  }
  return std::max(1u, std::thread::hardware_concurrency());
}

// The paths are read twice in their own order, once to group them by folder and once to
// note each one's place and name hash in its folder's group (a few bytes per path, beside
// the rows the paths belong to), so that a folder's names absent from its listing are told
// without reading them again.
class TBatch {
 public:
  TBatch(std::size_t count, const TPathAt& pathAt) : pathAt_(pathAt), answers_(count, 0) {}

  std::vector<bool> run() {
    groupByFolder();
    planWork();
    const std::size_t threads = answers_.size() < kParallelMinimum
                                    ? 1
                                    : std::min({usableCores(), kMaxThreads, work_.size()});
    {
      std::vector<std::jthread> helpers;
      for (std::size_t i = 1; i < threads; ++i) helpers.emplace_back([this] { drainWork(); });
      drainWork();
    }
    return {answers_.begin(), answers_.end()};
  }

 private:
  void groupByFolder() {
    constexpr std::uint32_t kDecided = std::numeric_limits<std::uint32_t>::max();
    std::vector<std::uint32_t> groupOf(answers_.size());
    for (std::size_t i = 0; i < answers_.size(); ++i) {
      std::string_view folder;
      if (!folderForBatch(pathAt_(i), folder)) {
        groupOf[i] = kDecided;
        continue;
      }
      const auto next = static_cast<std::uint32_t>(groups_.size());
      const std::uint32_t id = folders_.findOrAdd(folder, next);
      if (id == next) groups_.emplace_back();
      ++groups_[id].count;
      groupOf[i] = id;
    }
    std::uint32_t start = 0;
    for (TFolderGroup& group : groups_) {
      group.start = start;
      start += group.count;
      group.count = 0;  // counted again as the members are placed
    }
    members_.resize(start);
    for (std::size_t i = 0; i < answers_.size(); ++i) {
      if (groupOf[i] == kDecided) continue;
      TFolderGroup& group = groups_[groupOf[i]];
      const auto nameHash = static_cast<std::uint32_t>(hashBytes(namePartForBatch(pathAt_(i))));
      members_[group.start + group.count++] = {static_cast<std::uint32_t>(i), nameHash};
    }
  }

  void planWork() {
    TWorkItem small{0, 0, 0};
    const auto flushSmall = [&](std::uint32_t end) {
      if (small.entries > 0) work_.push_back({small.firstGroup, end, small.entries});
      small = {end, end, 0};
    };
    for (std::uint32_t g = 0; g < groups_.size(); ++g) {
      if (groups_[g].count >= kSmallFolder) {
        flushSmall(g);
        work_.push_back({g, g + 1, groups_[g].count});
        small = {g + 1, g + 1, 0};
        continue;
      }
      small.entries += groups_[g].count;
      if (small.entries >= kSmallRun) flushSmall(g + 1);
    }
    flushSmall(static_cast<std::uint32_t>(groups_.size()));
    // Largest first, so that no thread is left with a long folder at the end.
    std::stable_sort(work_.begin(), work_.end(),
                     [](const TWorkItem& a, const TWorkItem& b) { return a.entries > b.entries; });
  }

  void drainWork() {
    TFolderEntryTester tester;
    for (std::size_t item = nextItem_++; item < work_.size(); item = nextItem_++) {
      for (std::uint32_t g = work_[item].firstGroup; g < work_[item].endGroup; ++g) {
        const TFolderGroup& group = groups_[g];
        tester.test(folders_.keyText(g), {members_.data() + group.start, group.count}, pathAt_,
                    answers_.data());
      }
    }
  }

  const TPathAt& pathAt_;
  std::vector<unsigned char> answers_;  // bytes: threads write neighbouring answers
  TByteStringTable folders_;            // folder -> its group, in the order first met
  std::vector<TFolderGroup> groups_;
  std::vector<TFolderMember> members_;
  std::vector<TWorkItem> work_;
  std::atomic<std::size_t> nextItem_{0};
};

}  // namespace

std::vector<bool> filesExist(std::size_t count, const TPathAt& pathAt) {
  if (count < std::numeric_limits<std::uint32_t>::max()) return TBatch(count, pathAt).run();
  std::vector<bool> answers(count);
  for (std::size_t i = 0; i < count; ++i) answers[i] = fileExists(pathAt(i));
  return answers;
}

}  // namespace tunevine
