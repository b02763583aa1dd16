#include "core/rename/rename_plan.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <unordered_map>

#include "core/app/unique_fd.h"
#include "core/intake/audio_file_reader.h"
#include "core/intake/id3v1_block_reader.h"
#include "core/rename/rename_paths.h"

namespace tunevine {

namespace {

constexpr std::array<std::string_view, 8> kStatusNames = {
    "same", "rename", "sanitised", "truncated", "collision", "exists", "missing", "failed"};

// Where a wanted name stands on the disk now.
enum class TDiskHolder : std::uint8_t { none, itself, batchFile, outside };

struct TPlannedFile {
  std::size_t firstRow = 0;
  TFileIdentity identity;
  std::string to;
  std::string fromKey;
  std::string toKey;
  TRenameStatus status = TRenameStatus::same;
  TDiskHolder holder = TDiskHolder::none;
  TFileIdentity holderIdentity;  // of the file holding the wanted name, when one does
  std::size_t holderFile = 0;    // with batchFile
};

bool isNamePartToReplace(std::string_view part) {
  return part.empty() || part == "." || part == "..";
}

// The wanted path of a file, its collision key and whether it was sanitised or truncated.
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
  target.path = std::string(folder);
  target.key = target.path;
  std::size_t start = 0;
  while (true) {
    const std::size_t slash = text.find('/', start);
    const bool last = slash == std::string::npos;
    std::string part = text.substr(start, last ? std::string::npos : slash - start);
    if (isNamePartToReplace(part)) {
      part = "_";
      target.sanitised = true;
    }
    if (last && !ext.empty()) part += "." + ext;
    const TSafeName safe = makeSafeName(part, rules);
    target.sanitised = target.sanitised || safe.sanitised;
    target.truncated = target.truncated || safe.truncated;
    target.path += "/" + safe.name;
    target.key += "/" + nameKey(safe.name, rules);
    if (last) break;
    start = slash + 1;
  }
  return target;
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
  std::vector<std::optional<std::size_t>> fileOfRow(sources.size());
  std::unordered_map<TFileIdentity, std::size_t, TFileIdentityHash> fileOfIdentity;
  std::unordered_map<std::string, std::size_t> fileOfKey;  // by the current name's key
  std::string lastFolder;
  TTargetRules rules;
  for (std::size_t row = 0; row < sources.size(); ++row) {
    plan[row].from = sources[row].location;
    plan[row].source = renameableFileAt(sources[row].location);
    if (!plan[row].source) {
      plan[row].status = TRenameStatus::missing;
      continue;
    }
    const TFileIdentity* identity = &plan[row].source->identity;
    const auto [known, added] = fileOfIdentity.emplace(*identity, files.size());
    fileOfRow[row] = known->second;
    if (!added) continue;
    const std::string folder(folderPartOf(sources[row].location));
    if (row == 0 || folder != lastFolder) {
      rules = rulesOf(folder);
      lastFolder = folder;
    }
    TTarget target = targetOf(pattern, sources[row], rules);
    TPlannedFile file;
    file.firstRow = row;
    file.identity = *identity;
    file.fromKey = folder + "/" + nameKey(namePartOf(sources[row].location), rules);
    if (target.path == sources[row].location) {
      file.status = TRenameStatus::same;
    } else {
      file.status = target.truncated   ? TRenameStatus::truncated
                    : target.sanitised ? TRenameStatus::sanitised
                                       : TRenameStatus::rename;
      const std::optional<TFileIdentity> there = fileIdentityAt(target.path);
      if (!there) {
        file.holder = TDiskHolder::none;
      } else if (*there == *identity) {
        file.holder = TDiskHolder::itself;
      } else {
        file.holder = TDiskHolder::outside;  // until the batch's files are all known
      }
      file.holderIdentity = there.value_or(TFileIdentity{});
    }
    file.to = std::move(target.path);
    file.toKey = std::move(target.key);
    fileOfKey.emplace(file.fromKey, files.size());
    files.push_back(std::move(file));
  }
  for (std::size_t i = 0; i < files.size(); ++i) {
    TPlannedFile& file = files[i];
    if (file.holder != TDiskHolder::outside) continue;
    const auto inBatch = fileOfIdentity.find(file.holderIdentity);
    // Some file systems (FUSE ones) give one file other inode numbers by other spellings of
    // its name: where the folder takes the names as one, so does the plan.
    const auto byName = fileOfKey.find(file.toKey);
    if (inBatch != fileOfIdentity.end()) {
      file.holderFile = inBatch->second;
    } else if (byName != fileOfKey.end()) {
      file.holderFile = byName->second;
    } else {
      continue;
    }
    file.holder = file.holderFile == i ? TDiskHolder::itself : TDiskHolder::batchFile;
  }
  // A name held outside the batch is never taken.
  for (TPlannedFile& file : files) {
    if (renameWanted(file.status) && file.holder == TDiskHolder::outside)
      file.status = TRenameStatus::exists;
  }
  // Rows that want one name, or the name of a file that stays, collide; each row so left
  // keeps its own name and may block another, so judge again until nothing changes.
  bool changed = true;
  while (changed) {
    changed = false;
    std::unordered_map<std::string_view, std::size_t> wanting;
    for (const TPlannedFile& file : files) {
      if (renameWanted(file.status)) ++wanting[file.toKey];
    }
    for (std::size_t i = 0; i < files.size(); ++i) {
      TPlannedFile& file = files[i];
      if (!renameWanted(file.status)) continue;
      bool blocked = wanting[file.toKey] > 1;
      const auto holder = fileOfKey.find(file.toKey);
      if (holder != fileOfKey.end() && holder->second != i &&
          !renameWanted(files[holder->second].status))
        blocked = true;
      if (file.holder == TDiskHolder::batchFile && !renameWanted(files[file.holderFile].status))
        blocked = true;
      if (blocked) {
        file.status = TRenameStatus::collision;
        changed = true;
      }
    }
  }
  // A row that stays where another wanted to go tells so too.
  std::unordered_map<std::string_view, std::size_t> wantedBy;
  for (std::size_t i = 0; i < files.size(); ++i) {
    if (files[i].status == TRenameStatus::collision) wantedBy.emplace(files[i].toKey, i);
  }
  for (TPlannedFile& file : files) {
    if (file.status == TRenameStatus::same && wantedBy.count(file.fromKey) != 0)
      file.status = TRenameStatus::collision;
  }
  for (std::size_t row = 0; row < sources.size(); ++row) {
    if (!fileOfRow[row]) continue;
    const TPlannedFile& file = files[*fileOfRow[row]];
    plan[row].to = file.to;
    plan[row].status = file.status;
  }
  return plan;
}

}  // namespace tunevine
