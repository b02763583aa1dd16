/*
 * Copies the files behind a track list into a folder and writes a playlist there that points at
 * the copies. Planning picks a name for each distinct file, notes which copies are up to date and
 * checks the free space, all without writing; running does the copying, writes the list and prunes
 * if asked. The previous list is the memory between runs: names it mentions count as the export's
 * own and may be replaced, while names of other files are avoided. A plan must be run with the
 * same rows it was made from, as it refers to them by position.
 */
#include "core/fileops/list_export.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <set>
#include <unordered_set>
#include <utility>

#include "core/app/system_error.h"
#include "core/fileops/transfer_engine.h"
#include "core/files/path_style.h"
#include "core/files/unique_fd.h"
#include "core/playlist/list_format.h"
#include "core/playlist/list_reader.h"
#include "core/playlist/list_writer.h"
#include "core/playlist/m3u_format.h"
#include "core/playlist/safe_file_replace.h"

namespace tunevine {

namespace {

// Stands in fileOfRow for a row without a copy: removed, a stream, missing or too large.
constexpr std::size_t kNoFile = static_cast<std::size_t>(-1);
// FAT keeps modification times in steps of two seconds, so a faithful copy can differ from its
// source by that much.
constexpr std::int64_t kFatTimeSlackNs = std::int64_t{2} * 1000000000;
// 4294967295 bytes, one less than 4 GiB, as FAT keeps a file's size in 32 bits.
constexpr std::uint64_t kFatLargestFile = (std::uint64_t{1} << 32) - 1;

std::int64_t nsOf(const struct timespec& t) {
  return static_cast<std::int64_t>(t.tv_sec) * 1000000000 + t.tv_nsec;
}

std::string exportedListName(std::string_view listFileName) {
  std::string name(namePartOf(kNativePathStyle, listFileName));
  if (name.empty()) name = "list";
  const std::size_t dot = name.rfind('.');
  // A leading dot does not start an extension: "mix.m3u" becomes "mix.m3u8", but ".mix" becomes
  // ".mix.m3u8".
  if (dot != std::string::npos && dot > 0) name.resize(dot);
  return name + ".m3u8";
}

// "name (2).ext"
std::string numberedName(std::string_view name, std::size_t n) {
  const std::size_t dot = name.rfind('.');
  const std::size_t cut = dot == std::string_view::npos || dot == 0 ? name.size() : dot;
  return std::string(name.substr(0, cut)) + " (" + std::to_string(n) + ")" +
         std::string(name.substr(cut));
}

// Pads to three digits, so that names sort in list order up to 999: 7 gives "007 - ", and 1000
// gives "1000 - ".
std::string positionPrefix(std::size_t position) {
  char text[32];
  std::snprintf(text, sizeof text, "%03zu - ", position);
  return text;
}

// The lines of the list that start with the kept mark (the list is small; a file that is
// not one gives nothing).
std::string readKeptLines(const std::string& listPath) {
  // O_NOFOLLOW makes the open fail when the list itself is a symbolic link, which then counts as
  // no text. The whole text is returned, and the caller picks out the marked lines.
  TUniqueFd fd(::open(listPath.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW));
  std::string text;
  if (fd.get() < 0) return text;
  struct stat info;
  if (::fstat(fd.get(), &info) != 0 || !S_ISREG(info.st_mode)) return text;
  char buffer[1 << 16];
  for (ssize_t got; (got = ::read(fd.get(), buffer, sizeof buffer)) > 0;) {
    text.append(buffer, static_cast<std::size_t>(got));
  }
  return text;
}

std::vector<std::string> namesInFolder(int folderFd) {
  std::vector<std::string> names;
  // closedir also closes the descriptor behind it, so a duplicate is handed over and the caller's
  // stays open. Both share one read position, so a second listing through the same descriptor
  // would not start at the beginning.
  const int copy = ::dup(folderFd);
  if (copy < 0) return names;
  DIR* dir = ::fdopendir(copy);
  if (!dir) {
    ::close(copy);
    return names;
  }
  while (const dirent* entry = ::readdir(dir)) {
    const std::string_view name = entry->d_name;
    if (name != "." && name != "..") names.emplace_back(name);
  }
  ::closedir(dir);
  return names;
}

// A copy an export left in the folder though its list no longer names it: recorded in the
// list as a comment, which players pass over, so that a later --prune still knows it.
constexpr std::string_view kKeptMark = "#TUNEVINE-KEPT:";

// The names in the folder that the previous export's list named or kept.
std::set<std::string> previouslyListed(const std::string& listPath, const std::string& folder) {
  std::set<std::string> names;
  const std::string text = readKeptLines(listPath);
  for (std::size_t at = 0; at < text.size();) {
    const std::size_t end = std::min(text.find('\n', at), text.size());
    std::string_view line(text.data() + at, end - at);
    if (line.ends_with('\r')) line.remove_suffix(1);
    if (line.starts_with(kKeptMark)) names.emplace(line.substr(kKeptMark.size()));
    at = end + 1;
  }
  TDocument rows;
  // Names from kept lines still count when the list cannot be loaded.
  if (loadListFile(listPath, rows).outcome != TReadOutcome::ok) return names;
  for (const TTrack& row : rows.tracks()) {
    // Only files directly in the export folder count; a row pointing elsewhere is not one of its
    // copies.
    if (folderOf(kNativePathStyle, row.location()) == folder) {
      names.emplace(namePartOf(kNativePathStyle, row.location()));
    }
  }
  return names;
}

}  // namespace

TExportPlan planExport(const TDocument& rows, const TExportOptions& options) {
  TExportPlan plan;
  // Joining a dummy name and taking its folder again gives the spelling that folderOf yields for
  // files inside, which previouslyListed compares as text.
  const std::string folder =
      folderOf(kNativePathStyle, joinPath(kNativePathStyle, options.folder, "x"));
  TUniqueFd folderFd(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (folderFd.get() < 0) throwFileError("Cannot open folder", folder, systemReason(errno));
  plan.rules = options.target ? targetRulesFor(*options.target) : targetRulesOf(folderFd.get());
  if (options.target) {
    // A folder that says it folds case does so whatever target was named.
    plan.rules.foldsCase = plan.rules.foldsCase || targetRulesOf(folderFd.get()).foldsCase;
  }
  plan.listPath = joinPath(kNativePathStyle, folder,
                           makeSafeName(exportedListName(options.listFileName), plan.rules).name);
  const std::set<std::string> listedBefore = previouslyListed(plan.listPath, folder);

  // Names taken in the folder by files this export did not make are never written over.
  std::unordered_set<std::string> taken;
  std::map<std::string, std::string> ownByKey;  // key -> name listed before
  // Names are compared by key, so that on a target that folds case two spellings of one name meet.
  // Of two listed names with the same key, emplace keeps the first.
  for (const std::string& name : listedBefore) ownByKey.emplace(nameKey(name, plan.rules), name);
  for (const std::string& name : namesInFolder(folderFd.get())) {
    const std::string key = nameKey(name, plan.rules);
    if (!ownByKey.count(key)) taken.insert(key);
  }
  std::unordered_set<std::string> assigned;  // by this export
  // Reserves the list's own name, so that no copy is placed where the list will be written.
  assigned.insert(nameKey(namePartOf(kNativePathStyle, plan.listPath), plan.rules));

  std::map<std::pair<dev_t, ino_t>, std::size_t> fileOfId;
  const auto all = rows.tracks();
  std::size_t rowNumber = 0;
  for (const TTrack& row : all) {
    ++rowNumber;
    // Pushed before any of the skips below, so that fileOfRow keeps one entry per row.
    plan.fileOfRow.push_back(kNoFile);
    if (row.removed() || isStreamLocation(row.location())) continue;
    const std::string location(row.location());
    struct stat info;
    if (::stat(location.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) {
      plan.leftOut.push_back({rowNumber, location, "The file is missing"});
      continue;
    }
    // Device and inode identify the file, so rows that reach it by different paths or hard links
    // share one copy. A new entry already holds the index the file gets if it is accepted.
    const auto [known, added] =
        fileOfId.try_emplace({info.st_dev, info.st_ino}, plan.sources.size());
    if (!added) {
      plan.fileOfRow.back() = known->second;
      continue;
    }
    if (plan.rules.target == TNameTarget::vfat &&
        static_cast<std::uint64_t>(info.st_size) > kFatLargestFile) {
      // The entry has to go, as the next accepted file will take its index. A later row with the
      // same file is then reported as well.
      fileOfId.erase(known);
      plan.leftOut.push_back(
          {rowNumber, location, "The file is larger than the 4 GiB a FAT file system can hold"});
      continue;
    }
    std::string base(namePartOf(kNativePathStyle, location));
    // The number counts the files accepted so far, not the rows, so skipped and repeated rows
    // leave no gaps.
    if (options.number) base = positionPrefix(plan.sources.size() + 1) + base;
    // Size and time stand in for comparing contents. A symbolic link in the folder does not match,
    // as it is not followed.
    const auto upToDateAt = [&](const std::string& name) {
      struct stat there;
      return ::fstatat(folderFd.get(), name.c_str(), &there, AT_SYMLINK_NOFOLLOW) == 0 &&
             S_ISREG(there.st_mode) && there.st_size == info.st_size &&
             std::llabs(nsOf(there.st_mtim) - nsOf(info.st_mtim)) <= kFatTimeSlackNs;
    };
    // A name another file holds is passed over, unless that file is this one's copy
    // already (an earlier export whose list has gone or changed).
    std::string name = makeSafeName(base, plan.rules).name;
    // If "a.mp3" is held by another file, "a (2).mp3" is tried next, then "a (3).mp3". A name
    // assigned in this export is refused even if the file there matches, since two sources cannot
    // share one copy.
    for (std::size_t n = 2;; ++n) {
      const std::string key = nameKey(name, plan.rules);
      if (!assigned.count(key) && (!taken.count(key) || upToDateAt(name))) break;
      name = makeSafeName(numberedName(base, n), plan.rules).name;
    }
    assigned.insert(nameKey(name, plan.rules));
    // A file listed before under another case of this name is that file.
    const auto own = ownByKey.find(nameKey(name, plan.rules));
    if (own != ownByKey.end()) name = own->second;
    const bool upToDate = upToDateAt(name);
    // An outdated copy counts with its full size; the space its old version takes up is not
    // deducted.
    if (!upToDate) plan.bytesToCopy += static_cast<std::uint64_t>(info.st_size);
    plan.fileOfRow.back() = plan.sources.size();
    plan.sources.push_back(location);
    plan.names.push_back(std::move(name));
    plan.upToDate.push_back(upToDate);
  }

  std::set<std::string> nowListed(plan.names.begin(), plan.names.end());
  for (const std::string& name : listedBefore) {
    // The list's own name is not stale, because the new list takes its place.
    if (!nowListed.count(name) && name != namePartOf(kNativePathStyle, plan.listPath)) {
      plan.stale.push_back(name);
    }
  }

  struct statvfs space;
  if (::fstatvfs(folderFd.get(), &space) == 0) {
    // f_bavail counts the blocks open to ordinary users in units of f_frsize: 1000 blocks of 4096
    // bytes make 4096000 bytes free. If the query fails, the export goes on without this check.
    const std::uint64_t free = static_cast<std::uint64_t>(space.f_bavail) * space.f_frsize;
    if (plan.bytesToCopy > free) {
      throwFileError("Cannot export to", folder,
                     "The files need " + std::to_string(plan.bytesToCopy) + " bytes, and " +
                         std::to_string(free) + " are free; nothing was copied");
    }
  }
  return plan;
}

TExportReport runExport(const TDocument& rows, const TExportOptions& options,
                        const TExportPlan& plan, ITransferProgress& progress) {
  TExportReport report;
  report.leftOut = plan.leftOut;
  const std::string folder = folderOf(kNativePathStyle, plan.listPath);
  TFileRequest request;
  request.kind = TFileWorkKind::copy;
  request.destination = folder;
  for (std::size_t i = 0; i < plan.sources.size(); ++i) {
    if (plan.upToDate[i]) {
      ++report.unchanged;
      continue;
    }
    // Source and target name are added together, as the request pairs them by index.
    request.sources.push_back(plan.sources[i]);
    request.targetNames.push_back(plan.names[i]);
  }
  // Names are chosen so that only this export's own earlier copies are in the way.
  report.transfer = runTransfer(
      request, [](const TClash&) { return TClashAnswer::replace; }, progress);
  report.copied = report.transfer.done;
  // A cancelled run stops before the list is written, so the earlier list stays and nothing is
  // pruned.
  if (report.transfer.cancelled) return report;

  std::set<std::string> failed;
  // Failures are looked up by source path, so each row that shares a failed file is left out
  // below.
  for (const TFileFailure& failure : report.transfer.failures) failed.insert(failure.source);
  TDocument exported;
  const auto all = rows.tracks();
  for (std::size_t i = 0; i < all.size(); ++i) {
    const TTrack& row = all[i];
    if (row.removed()) continue;
    if (isStreamLocation(row.location())) {
      exported.append(row);
      continue;
    }
    const std::size_t file = plan.fileOfRow[i];
    if (file == kNoFile) continue;
    if (failed.count(plan.sources[file])) {
      report.leftOut.push_back({i + 1, plan.sources[file], "The file could not be copied"});
      continue;
    }
    TTrack copy = row;
    // Location and file name now describe the copy; the row's other fields are carried over.
    copy.setField(TField::location, joinPath(kNativePathStyle, folder, plan.names[file]));
    copy.setField(TField::fileName, plan.names[file]);
    exported.append(std::move(copy));
  }
  // What is pruned goes only once the new list is in place; a file that stays is kept in it.
  std::vector<std::string> keep;
  for (const std::string& name : plan.stale) {
    struct stat there;
    const std::string path = joinPath(kNativePathStyle, folder, name);
    // Without prune, whatever still exists is kept. With prune, only what is not a regular file is
    // kept, such as a folder or a symbolic link.
    if (::lstat(path.c_str(), &there) == 0 && (!options.prune || !S_ISREG(there.st_mode))) {
      keep.push_back(name);
    }
  }
  const auto writeList = [&](const std::vector<std::string>& kept) {
    TSafeFileReplace::write(plan.listPath, TNonRegularTarget::refuse, [&](TTextSink& sink) {
      writeListTextAs(TListFormat::m3u, plan.listPath, exported, sink,
                      TListTextForm(TLocationForm::relativeToList));
      for (const std::string& name : kept) {
        // A line break inside a name would split the comment, and the rest would be read as a line
        // of its own, so such a name is not recorded.
        if (findLineBreakingByte(name) != std::string::npos) continue;
        sink.append(kKeptMark);
        sink.append(name);
        sink.append(kLineEnd);
      }
    });
  };
  std::vector<std::string> withPruned = keep;
  if (options.prune) {
    // Until they are gone, the files to prune stay recorded.
    for (const std::string& name : plan.stale) {
      if (std::find(keep.begin(), keep.end(), name) == keep.end()) withPruned.push_back(name);
    }
  }
  writeList(withPruned);
  report.listWritten = true;
  if (!options.prune) {
    report.stale = keep;
    return report;
  }
  std::vector<std::string> stillThere = keep;
  for (const std::string& name : withPruned) {
    if (std::find(keep.begin(), keep.end(), name) != keep.end()) continue;
    const std::string path = joinPath(kNativePathStyle, folder, name);
    // A file that is already gone counts as pruned, since the name is free either way.
    if (::unlink(path.c_str()) == 0 || errno == ENOENT) {
      report.pruned.push_back(name);
    } else {
      stillThere.push_back(name);
    }
  }
  report.stale = stillThere;
  // stillThere is keep plus the failed removals, so equal sizes mean that nothing was pruned and
  // the list just written still holds. With two names to prune and one removed, 1 differs from 2
  // and the list is written again without the removed name.
  if (stillThere.size() != withPruned.size()) writeList(stillThere);
  return report;
}

// A file that failed to copy can show up twice: as a row left out, and with the transfer's own
// message.
std::vector<std::string> exportReportLines(const TExportReport& report) {
  std::vector<std::string> lines;
  for (const TExportRowNote& note : report.leftOut) {
    lines.push_back("Row " + std::to_string(note.row) + " left out: " + note.message + ": " +
                    note.location);
  }
  for (const TFileFailure& failure : report.transfer.failures) lines.push_back(failure.message);
  for (const std::string& name : report.stale) {
    lines.push_back("No longer in the list, kept (--prune removes it): " + name);
  }
  for (const std::string& name : report.pruned) {
    lines.push_back("No longer in the list, removed: " + name);
  }
  return lines;
}

}  // namespace tunevine
