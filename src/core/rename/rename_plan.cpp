#include "core/rename/rename_plan.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <limits>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <unordered_map>
#include <unordered_set>

#include "core/files/unique_fd.h"
#include "core/intake/audio_file_reader.h"
#include "core/intake/id3v1_block_reader.h"
#include "core/rename/rename_paths.h"

namespace tunevine {

namespace {

constexpr std::array<std::string_view, 8> kStatusNames = {
    "same", "rename", "sanitised", "truncated", "collision", "exists", "missing", "failed"};

constexpr std::size_t kNoFile = std::numeric_limits<std::size_t>::max();

// Where a wanted name stands on the disk now.
enum class TDiskHolder : std::uint8_t { none, itself, batchFile, outside };

struct TPlannedFile {
  std::size_t firstRow = 0;
  TFileIdentity identity;
  std::string to;
  // The current and the wanted name as the folder compares names; empty where the folder
  // takes names as they are and the key is the path itself, which spares copying both.
  std::string fromKey;
  std::string toKey;
  TRenameStatus status = TRenameStatus::same;
  TDiskHolder holder = TDiskHolder::none;
  TFileIdentity holderIdentity;      // of the file holding the wanted name, when one does
  std::size_t holderFile = kNoFile;  // with batchFile
  std::size_t heldByName = kNoFile;  // the batch file whose current name is the wanted one
};

bool isNamePartToReplace(std::string_view part) {
  return part.empty() || part == "." || part == "..";
}

// The wanted path of a file, its collision key (where the folder folds names) and whether it
// was sanitised or truncated.
struct TTarget {
  std::string path;
  std::string key;
  bool sanitised = false;
  bool truncated = false;
};

TTarget targetOf(const TRenamePattern& pattern, const TRenameSource& source,
                 const TTargetRules& rules) {
  const std::string_view folder = folderPartOf(source.location);
  const TRenameFieldValues values = renameFieldValues(source.location, source.tags);
  TTarget target;
  const std::string text = evaluatePattern(pattern, values, &target.sanitised);
  const std::string& ext = values[static_cast<std::size_t>(TRenameField::ext)];
  target.path.reserve(folder.size() + text.size() + ext.size() + 2);
  target.path = folder;
  if (rules.foldsCase) target.key = target.path;
  std::size_t start = 0;
  while (true) {
    const std::size_t slash = text.find('/', start);
    const bool last = slash == std::string::npos;
    const std::string_view piece =
        std::string_view(text).substr(start, last ? std::string::npos : slash - start);
    target.path += '/';
    const std::size_t partStart = target.path.size();
    if (isNamePartToReplace(piece)) {
      target.path += '_';
      target.sanitised = true;
    } else {
      target.path += piece;
    }
    if (last && !ext.empty()) {
      target.path += '.';
      target.path += ext;
    }
    // A name a Linux file system takes as it is, the usual case, needs no copy.
    const std::string_view part = std::string_view(target.path).substr(partStart);
    if (rules.target != TNameTarget::posix || static_cast<long>(part.size()) > rules.nameMax ||
        part.find('\0') != std::string_view::npos) {
      TSafeName safe = makeSafeName(part, rules);
      target.sanitised = target.sanitised || safe.sanitised;
      target.truncated = target.truncated || safe.truncated;
      target.path.resize(partStart);
      target.path += safe.name;
    }
    if (rules.foldsCase) {
      target.key += '/';
      target.key += nameKey(std::string_view(target.path).substr(partStart), rules);
    }
    if (last) break;
    start = slash + 1;
  }
  return target;
}

// What a folder holds, read at once for a batch that puts many files there: one read of the
// folder costs less than looking up each wanted name, above all a name that is not there
// (the usual case), which the file system searches its folder for the first time it is
// asked.
class TFolderNames {
 public:
  enum class TState : std::uint8_t { unknown, absent, listed };

  // Reads the folder unless it holds more than limit entries. Where it is not there (or is
  // no folder), no name is; where it cannot be read or is too big, the state stays unknown
  // and each name is looked up on its own.
  void read(const std::string& folder, std::size_t limit) {
    DIR* dir = ::opendir(folder.empty() ? "/" : folder.c_str());
    if (!dir) {
      if (errno == ENOENT || errno == ENOTDIR) state_ = TState::absent;
      return;
    }
    bool whole = true;
    errno = 0;
    while (const dirent* entry = ::readdir(dir)) {
      const std::string_view name = entry->d_name;
      if (name == "." || name == "..") continue;
      if (names_.size() == limit) {
        whole = false;
        break;
      }
      names_.emplace_back(name);
    }
    whole = whole && errno == 0;
    ::closedir(dir);
    if (!whole) {
      names_ = {};
      return;
    }
    std::sort(names_.begin(), names_.end());
    state_ = TState::listed;
  }

  TState state() const { return state_; }
  bool holds(std::string_view name) const {
    return std::binary_search(names_.begin(), names_.end(), name,
                              [](std::string_view a, std::string_view b) { return a < b; });
  }

 private:
  TState state_ = TState::unknown;
  std::vector<std::string> names_;
};

// A folder is read whole for this many wanted names in it, if it holds at most this many
// entries for each.
constexpr std::size_t kListedFrom = 16;
constexpr std::size_t kEntriesPerName = 64;

// Where each wanted name stands on the disk now. A folder that takes names as they are, and
// is to receive many of them, is read once and a name it does not hold is free; every other
// name is looked up, and the file found there is told by its inode.
void lookAtWantedNames(std::vector<TPlannedFile>& files) {
  struct TTargetFolder {
    std::size_t names = 0;
    bool read = false;
    TFolderNames held;
  };
  std::unordered_map<std::string_view, TTargetFolder> folders;
  std::vector<TTargetFolder*> folderOf(files.size(), nullptr);
  for (std::size_t i = 0; i < files.size(); ++i) {
    // Names judged with folded case go by the inode: the folder's own folding decides.
    if (!renameWanted(files[i].status) || !files[i].toKey.empty()) continue;
    TTargetFolder& folder = folders[folderPartOf(files[i].to)];
    ++folder.names;
    folderOf[i] = &folder;
  }
  for (std::size_t i = 0; i < files.size(); ++i) {
    TPlannedFile& file = files[i];
    if (!renameWanted(file.status)) continue;
    if (TTargetFolder* folder = folderOf[i]; folder && folder->names >= kListedFrom) {
      if (!folder->read) {
        folder->read = true;
        folder->held.read(std::string(folderPartOf(file.to)), folder->names * kEntriesPerName);
      }
      const TFolderNames::TState state = folder->held.state();
      if (state == TFolderNames::TState::absent ||
          (state == TFolderNames::TState::listed && !folder->held.holds(namePartOf(file.to)))) {
        file.holder = TDiskHolder::none;
        continue;
      }
    }
    const std::optional<TFileIdentity> there = fileIdentityAt(file.to);
    if (!there) {
      file.holder = TDiskHolder::none;
    } else if (*there == file.identity) {
      file.holder = TDiskHolder::itself;
    } else {
      file.holder = TDiskHolder::outside;  // until the batch's files are all known
      file.holderIdentity = *there;
    }
  }
}

}  // namespace

std::string_view renameStatusName(TRenameStatus status) {
  return kStatusNames[static_cast<std::size_t>(status)];
}

bool renameWanted(TRenameStatus status) {
  return status == TRenameStatus::rename || status == TRenameStatus::sanitised ||
         status == TRenameStatus::truncated;
}

TRenameFieldValues renameFieldValues(std::string_view path, const TAudioTags& tags) {
  TRenameFieldValues values;
  auto set = [&](TRenameField field, std::string_view text) {
    values[static_cast<std::size_t>(field)] = std::string(text);
  };
  set(TRenameField::artist, tags.Artist);
  set(TRenameField::title, tags.Title);
  set(TRenameField::album, tags.Album);
  set(TRenameField::year, tags.Year);
  set(TRenameField::genre, tags.Genre);
  set(TRenameField::comment, tags.Comment);
  set(TRenameField::track, tags.Track);
  const std::string_view name = namePartOf(path);
  const std::size_t dot = extensionDotOf(name);
  set(TRenameField::filename, name.substr(0, dot));
  set(TRenameField::ext, dot == std::string_view::npos ? std::string_view() : name.substr(dot + 1));
  set(TRenameField::folder, namePartOf(folderPartOf(path)));
  return values;
}

std::vector<TRenameSource> readRenameSources(std::span<const std::string> locations,
                                             TRulesMode mode,
                                             const std::function<bool(std::size_t)>& keepGoing) {
  std::vector<TRenameSource> sources;
  sources.reserve(locations.size());
  for (const std::string& location : locations) {
    if (keepGoing && !keepGoing(sources.size())) break;
    TRenameSource source{location, {}};
    if (!isUrlLocation(location)) {
      source.tags = probeAudioFile(location.c_str(), mode).tags;
      // The historic rules show no track; the block's own number is what they know of it.
      if (mode == TRulesMode::historic) {
        const TUniqueFd fd(::open(location.c_str(), O_RDONLY | O_CLOEXEC));
        if (fd.get() >= 0) source.tags.Track = blockTrack(readTagBlock(fd.get()));
      }
    }
    sources.push_back(std::move(source));
  }
  return sources;
}

TTargetRulesOf diskTargetRules() {
  struct TCache {
    std::mutex lock;
    std::unordered_map<std::string, TTargetRules> rules;
  };
  auto cache = std::make_shared<TCache>();
  return [cache](const std::string& folder) {
    const std::lock_guard<std::mutex> held(cache->lock);
    const auto found = cache->rules.find(folder);
    if (found != cache->rules.end()) return found->second;
    const TUniqueFd fd(
        ::open(folder.empty() ? "/" : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    const TTargetRules rules =
        fd.get() >= 0 ? targetRulesOf(fd.get()) : targetRulesFor(TNameTarget::posix);
    cache->rules.emplace(folder, rules);
    return rules;
  };
}

std::vector<TPlannedRename> planRename(const TRenamePattern& pattern,
                                       std::span<const TRenameSource> sources,
                                       const TTargetRulesOf& rulesOf) {
  std::vector<TPlannedRename> plan(sources.size());
  std::vector<TPlannedFile> files;
  // Reserved whole: the keys below are views into the files' own strings.
  files.reserve(sources.size());
  std::vector<std::size_t> fileOfRow(sources.size(), kNoFile);
  std::unordered_map<TFileIdentity, std::size_t, TFileIdentityHash> fileOfIdentity;
  fileOfIdentity.reserve(sources.size());
  // Each folder of the rows once, by views into the sources' Locations: its rules, and, for
  // so many folders at most, the folder held open, since a name looked up in its folder
  // costs less than its whole path.
  struct TSourceFolder {
    std::optional<TTargetRules> rules;
    std::optional<TUniqueFd> fd;
  };
  constexpr std::size_t kOpenFolders = 256;
  std::size_t openFolders = 0;
  std::unordered_map<std::string_view, TSourceFolder> folders;
  std::string_view lastFolder;
  TSourceFolder* last = nullptr;
  for (std::size_t row = 0; row < sources.size(); ++row) {
    const std::string& location = sources[row].location;
    plan[row].from = location;
    const std::string_view folder = folderPartOf(location);
    if (!last || folder != lastFolder) {
      last = &folders[folder];
      lastFolder = folder;
    }
    if (!last->fd && openFolders < kOpenFolders && !folder.empty() && !isUrlLocation(location)) {
      last->fd.emplace(::open(std::string(folder).c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
      ++openFolders;
    }
    if (last->fd && last->fd->get() >= 0) {
      // The name is the end of the Location, so its text ends where the Location's does.
      plan[row].source = renameableFileAt(
          last->fd->get(), location.c_str() + location.size() - namePartOf(location).size());
    } else {
      plan[row].source = renameableFileAt(location);
    }
    if (!plan[row].source) {
      plan[row].status = TRenameStatus::missing;
      continue;
    }
    const TFileIdentity& identity = plan[row].source->identity;
    const auto [known, added] = fileOfIdentity.emplace(identity, files.size());
    fileOfRow[row] = known->second;
    if (!added) continue;
    if (!last->rules) last->rules = rulesOf(std::string(folder));
    const TTargetRules& rules = *last->rules;
    TTarget target = targetOf(pattern, sources[row], rules);
    TPlannedFile& file = files.emplace_back();
    file.firstRow = row;
    file.identity = identity;
    if (rules.foldsCase) {
      file.fromKey.reserve(location.size() + 1);
      file.fromKey = folder;
      file.fromKey += '/';
      file.fromKey += nameKey(namePartOf(location), rules);
    }
    if (target.path == location) {
      file.status = TRenameStatus::same;
    } else {
      file.status = target.truncated   ? TRenameStatus::truncated
                    : target.sanitised ? TRenameStatus::sanitised
                                       : TRenameStatus::rename;
    }
    file.to = std::move(target.path);
    file.toKey = std::move(target.key);
  }
  lookAtWantedNames(files);
  const auto fromKeyOf = [&](const TPlannedFile& file) -> std::string_view {
    return file.fromKey.empty() ? std::string_view(sources[file.firstRow].location)
                                : std::string_view(file.fromKey);
  };
  const auto toKeyOf = [](const TPlannedFile& file) -> std::string_view {
    return file.toKey.empty() ? std::string_view(file.to) : std::string_view(file.toKey);
  };
  std::unordered_map<std::string_view, std::size_t> fileOfKey;  // by the current name's key
  fileOfKey.reserve(files.size());
  for (std::size_t i = 0; i < files.size(); ++i) fileOfKey.emplace(fromKeyOf(files[i]), i);
  for (std::size_t i = 0; i < files.size(); ++i) {
    TPlannedFile& file = files[i];
    if (!renameWanted(file.status)) continue;
    const auto byName = fileOfKey.find(toKeyOf(file));
    if (byName != fileOfKey.end()) file.heldByName = byName->second;
    if (file.holder != TDiskHolder::outside) continue;
    const auto inBatch = fileOfIdentity.find(file.holderIdentity);
    // Some file systems (FUSE ones) give one file other inode numbers by other spellings of
    // its name: where the folder takes the names as one, so does the plan.
    if (inBatch != fileOfIdentity.end()) {
      file.holderFile = inBatch->second;
    } else if (file.heldByName != kNoFile) {
      file.holderFile = file.heldByName;
    } else {
      // A name held outside the batch is never taken.
      file.status = TRenameStatus::exists;
      continue;
    }
    file.holder = file.holderFile == i ? TDiskHolder::itself : TDiskHolder::batchFile;
  }
  // Rows that want one name all collide.
  std::unordered_map<std::string_view, std::size_t> firstWanting;
  firstWanting.reserve(files.size());
  for (std::size_t i = 0; i < files.size(); ++i) {
    if (!renameWanted(files[i].status)) continue;
    const auto [first, added] = firstWanting.emplace(toKeyOf(files[i]), i);
    if (added) continue;
    files[i].status = TRenameStatus::collision;
    files[first->second].status = TRenameStatus::collision;
  }
  // A file that stays keeps its name from the files that want it, which then stay too and
  // may so block others in turn: each file that stays is looked at once, with the files
  // waiting for its name (by its name, or where the disk found it there).
  std::vector<std::size_t> firstWaiter(files.size(), kNoFile);
  std::vector<std::pair<std::size_t, std::size_t>> waiters;  // the file, the next waiter
  const auto waitFor = [&](std::size_t blocker, std::size_t waiter) {
    waiters.emplace_back(waiter, firstWaiter[blocker]);
    firstWaiter[blocker] = waiters.size() - 1;
  };
  std::vector<std::size_t> staying;
  for (std::size_t i = 0; i < files.size(); ++i) {
    const TPlannedFile& file = files[i];
    if (!renameWanted(file.status)) {
      staying.push_back(i);
      continue;
    }
    if (file.heldByName != kNoFile && file.heldByName != i) waitFor(file.heldByName, i);
    if (file.holder == TDiskHolder::batchFile && file.holderFile != file.heldByName)
      waitFor(file.holderFile, i);
  }
  while (!staying.empty()) {
    const std::size_t stays = staying.back();
    staying.pop_back();
    for (std::size_t at = firstWaiter[stays]; at != kNoFile; at = waiters[at].second) {
      TPlannedFile& waiter = files[waiters[at].first];
      if (!renameWanted(waiter.status)) continue;
      waiter.status = TRenameStatus::collision;
      staying.push_back(waiters[at].first);
    }
  }
  // A row that stays where another wanted to go tells so too.
  std::unordered_set<std::string_view> collided;
  for (const TPlannedFile& file : files) {
    if (file.status == TRenameStatus::collision) collided.insert(toKeyOf(file));
  }
  if (!collided.empty()) {
    for (TPlannedFile& file : files) {
      if (file.status == TRenameStatus::same && collided.count(fromKeyOf(file)) != 0)
        file.status = TRenameStatus::collision;
    }
  }
  for (std::size_t row = 0; row < sources.size(); ++row) {
    if (fileOfRow[row] == kNoFile) continue;
    const TPlannedFile& file = files[fileOfRow[row]];
    plan[row].to = file.to;
    plan[row].status = file.status;
  }
  return plan;
}

}  // namespace tunevine
