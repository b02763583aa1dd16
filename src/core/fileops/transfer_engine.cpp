#include "core/fileops/transfer_engine.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <unordered_set>

#include "core/fileops/link_move.h"
#include "core/fileops/rename_into_place.h"
#include "core/fileops/transfer_messages.h"
#include "core/files/path_style.h"
#include "core/files/same_file.h"

namespace tunevine {

namespace {

// Copies are flushed to disk and named in groups of this many files or bytes, whichever
// comes first: one wait for the disk per group instead of one per file, while a crash
// leaves little copied but unnamed.
constexpr std::size_t kGroupFiles = 64;
constexpr std::uint64_t kGroupBytes = std::uint64_t{64} << 20;

class TBatch {
 public:
  TBatch(const TFileRequest& request, const TClashQuestion& question, ITransferProgress& progress,
         const TCopyTuning& tuning)
      : request_(request), question_(question), progress_(progress), tuning_(tuning) {}

  TTransferReport run();

 private:
  // How one file's turn ended; cancelled ends the batch. A queued copy is whole and waits
  // to be flushed and named with the others of its group.
  enum class TStep { done, queued, failed, skipped, cancelled };

  // A whole copy waiting for its flush and its name.
  struct TQueued {
    std::unique_ptr<TTemporaryCopy> copy;
    std::string source;
    std::string target;
    bool replace = false;
  };

  TStep transferOne(const std::string& source, const std::string& target);
  TStep renameOne(const std::string& source, const std::string& target, bool replace);
  // A symbolic link: made anew in the target's folder, naming the same file, then removed.
  TStep moveLink(const std::string& source, const std::string& target, bool replace);
  TStep copyOne(const std::string& source, const std::string& target, bool replace);
  // Flushes the queued copies together, then names each and, for a move, removes its
  // source.
  void commitQueued();
  TStep commitOne(TQueued& queued);
  // The answer for a name in the way: replace (true), or skip/cancel as a step.
  std::optional<TStep> askAboutClash(const std::string& source, const std::string& target,
                                     bool& replace);

  TStep failed(const std::string& source, std::string message) {
    report_.failures.push_back({source, std::move(message)});
    return TStep::failed;
  }
  std::string what(const std::string& source, const std::string& target) const {
    const char* verb = request_.kind == TFileWorkKind::copy     ? "Cannot copy "
                       : request_.kind == TFileWorkKind::rename ? "Cannot rename "
                                                                : "Cannot move ";
    return verb + quotedPath(source) + " to " + quotedPath(target);
  }

  const TFileRequest& request_;
  const TClashQuestion& question_;
  ITransferProgress& progress_;
  const TCopyTuning& tuning_;
  TTransferReport report_;
  TTransferProgress state_;
  std::optional<TClashAnswer> forAll_;
  std::unordered_set<std::string> movedHere_;
  std::vector<TQueued> queued_;
  std::unordered_set<std::string> queuedTargets_;
  std::unordered_set<std::string> sweptFolders_;
  std::uint64_t queuedBytes_ = 0;
  std::size_t index_ = 0;
};

TTransferReport TBatch::run() {
  const auto& sources = request_.sources;
  state_.fileCount = sources.size();
  std::vector<std::uint64_t> sizes(sources.size(), 0);
  for (std::size_t i = 0; i < sources.size(); ++i) {
    struct stat info;
    if (::stat(sources[i].c_str(), &info) == 0 && S_ISREG(info.st_mode)) {
      sizes[i] = static_cast<std::uint64_t>(info.st_size);
      state_.byteCount += sizes[i];
    }
  }

  std::unordered_set<std::string> seen;
  for (index_ = 0; index_ < sources.size(); ++index_) {
    const std::string& source = sources[index_];
    state_.currentFile = source;
    progress_.progress(state_);
    if (progress_.stopRequested()) {
      report_.cancelled = true;
      break;
    }
    const std::uint64_t bytesBefore = state_.bytesDone;
    // The same path twice (two rows of one file) is one file's work.
    if (seen.insert(source).second) {
      const std::string target = targetPathAt(request_, index_);
      // A second file for a name still waiting in the group meets it as a clash.
      if (queuedTargets_.count(target)) commitQueued();
      const TStep step = transferOne(source, target);
      if (step == TStep::done) ++report_.done;
      if (step == TStep::cancelled) report_.cancelled = true;
      if (report_.cancelled) break;  // also by an answer while a group was named
    }
    state_.bytesDone = bytesBefore + sizes[index_];
    ++state_.filesDone;
  }
  // The copies that are whole are kept, also when the batch was stopped.
  commitQueued();
  state_.currentFile.clear();
  progress_.progress(state_);
  return std::move(report_);
}

TBatch::TStep TBatch::transferOne(const std::string& source, const std::string& target) {
  struct stat info;
  if (::stat(source.c_str(), &info) != 0) {
    return failed(source, failureMessage("Cannot read " + quotedPath(source), errno));
  }
  if (!S_ISREG(info.st_mode)) {
    return failed(source,
                  notOrdinaryFileMessage("Cannot read " + quotedPath(source), info.st_mode));
  }
  bool replace = false;
  struct stat existing;
  if (::lstat(target.c_str(), &existing) == 0) {
    if (S_ISDIR(existing.st_mode))
      return failed(source, failureMessage(what(source, target), EISDIR));
    struct stat followed;
    if (::stat(target.c_str(), &followed) == 0 && sameFile(followed, info)) {
      // A new spelling of the same name (letter case on some file systems) is a rename.
      if (request_.kind == TFileWorkKind::rename && source != target) {
        return renameOne(source, target, true);
      }
      return failed(source,
                    what(source, target) + ". The source and the destination are the same file");
    }
    if (const auto step = askAboutClash(source, target, replace)) return *step;
  }
  if (request_.kind == TFileWorkKind::copy) return copyOne(source, target, replace);
  struct stat own;
  if (request_.kind == TFileWorkKind::move && ::lstat(source.c_str(), &own) == 0 &&
      S_ISLNK(own.st_mode)) {
    return moveLink(source, target, replace);
  }
  return renameOne(source, target, replace);
}

TBatch::TStep TBatch::moveLink(const std::string& source, const std::string& target, bool replace) {
  const std::optional<std::string> text = movedLinkText(source, folderOf(kNativePathStyle, target));
  if (!text) return failed(source, failureMessage(what(source, target), errno));
  int result = placeLink(*text, target, replace);
  if (result == EEXIST && !replace) {
    // The name was taken after we looked.
    if (const auto step = askAboutClash(source, target, replace)) return *step;
    result = placeLink(*text, target, true);
  }
  if (result != 0) return failed(source, failureMessage(what(source, target), result));
  movedHere_.insert(target);
  if (::unlink(source.c_str()) != 0 && errno != ENOENT) {
    // Two links to one file: nothing is lost, and the user learns which one is left over.
    const int error = errno;
    return failed(source, failureMessage("Cannot remove " + quotedPath(source) + " after linking " +
                                             quotedPath(target) + " to its file",
                                         error));
  }
  return TStep::done;
}

std::optional<TBatch::TStep> TBatch::askAboutClash(const std::string& source,
                                                   const std::string& target, bool& replace) {
  TClash clash{source, target, request_.kind == TFileWorkKind::move && movedHere_.count(target) > 0,
               request_.sources.size() - index_};
  TClashAnswer answer;
  if (forAll_ == TClashAnswer::skipAll) {
    answer = TClashAnswer::skip;
  } else if (forAll_ == TClashAnswer::replaceAll && !clash.movedHereByThisBatch) {
    answer = TClashAnswer::replace;
  } else {
    answer = question_ ? question_(clash) : TClashAnswer::skip;
    if (answer == TClashAnswer::replaceAll || answer == TClashAnswer::skipAll) forAll_ = answer;
  }
  switch (answer) {
    case TClashAnswer::replace:
    case TClashAnswer::replaceAll:
      replace = true;
      return std::nullopt;
    case TClashAnswer::skip:
    case TClashAnswer::skipAll:
      report_.skipped.push_back({source, "Skipped " + quotedPath(source) + ". " +
                                             quotedPath(target) + " already exists"});
      return TStep::skipped;
    case TClashAnswer::cancel:
      break;
  }
  return TStep::cancelled;
}

TBatch::TStep TBatch::renameOne(const std::string& source, const std::string& target,
                                bool replace) {
  int result = replace ? renameReplacing(source.c_str(), target.c_str())
                       : renameWithoutReplacing(source.c_str(), target.c_str());
  if (result == EEXIST && !replace) {
    // The name was taken after we looked.
    if (const auto step = askAboutClash(source, target, replace)) return *step;
    result = renameReplacing(source.c_str(), target.c_str());
  }
  if (result == EXDEV) return copyOne(source, target, replace);
  if (result != 0) return failed(source, failureMessage(what(source, target), result));
  if (request_.kind == TFileWorkKind::move) movedHere_.insert(target);
  return TStep::done;
}

TBatch::TStep TBatch::copyOne(const std::string& source, const std::string& target, bool replace) {
  auto copy = std::make_unique<TTemporaryCopy>(source, target);
  switch (copy->make(state_, progress_, tuning_)) {
    case TTemporaryCopy::TEnd::failed:
      return failed(source, copy->failure());
    case TTemporaryCopy::TEnd::stopped:
      return TStep::cancelled;
    case TTemporaryCopy::TEnd::copied:
      break;
  }
  // Where copies cannot be unnamed, a killed earlier run left its parts under hidden
  // names; the first copy into a folder clears those of processes that are gone.
  if (copy->named()) {
    std::string folder = folderOf(kNativePathStyle, target);
    if (sweptFolders_.insert(folder).second) TTemporaryFile::removeLeftovers(folder);
  }
  queuedBytes_ += static_cast<std::uint64_t>(copy->sourceInfo().st_size);
  queuedTargets_.insert(target);
  queued_.push_back({std::move(copy), source, target, replace});
  if (queued_.size() >= kGroupFiles || queuedBytes_ >= kGroupBytes) commitQueued();
  return TStep::queued;
}

void TBatch::commitQueued() {
  // One flush of the destination's file system for the whole group (all copies of a
  // request go to one folder). It reports write errors (Linux 5.8 on) but not whose, so
  // after an error each file is flushed by itself to find out. A file that replaces one
  // or whose source is removed next is flushed by itself in any case, by the one call
  // that promises it is on disk whatever the kernel.
  const bool groupFlushed = !queued_.empty() && queued_.front().copy->flushFileSystem();
  for (TQueued& queued : queued_) {
    const bool mustFlushAlone =
        !groupFlushed || queued.replace || request_.kind != TFileWorkKind::copy;
    if (!queued.copy->finish(mustFlushAlone)) {
      failed(queued.source, queued.copy->failure());
      queued.copy.reset();
    }
  }
  for (TQueued& queued : queued_) {
    if (!queued.copy) continue;
    const TStep step = commitOne(queued);
    if (step == TStep::done) ++report_.done;
    if (step == TStep::cancelled) report_.cancelled = true;
    queued.copy.reset();  // removes the temporary file where it was not named
  }
  queued_.clear();
  queuedTargets_.clear();
  queuedBytes_ = 0;
}

TBatch::TStep TBatch::commitOne(TQueued& queued) {
  const std::string& source = queued.source;
  const std::string& target = queued.target;
  int result = queued.copy->commit(queued.replace);
  if (result == EEXIST && !queued.replace) {
    // The name was taken after we looked.
    if (const auto step = askAboutClash(source, target, queued.replace)) return *step;
    result = queued.copy->commit(true);
  }
  if (result != 0) return failed(source, failureMessage(what(source, target), result));
  if (request_.kind == TFileWorkKind::copy) return TStep::done;

  // A move across file systems: the copy is whole and on disk, so the source may go, as
  // long as it is still the file that was copied.
  movedHere_.insert(target);
  struct stat now;
  if (::stat(source.c_str(), &now) != 0) return TStep::done;  // someone removed it already
  const std::string removing =
      "Cannot remove " + quotedPath(source) + " after copying it to " + quotedPath(target);
  if (!sameFile(now, queued.copy->sourceInfo())) {
    return failed(source, removing + ". Another file took its name while it was copied");
  }
  if (::unlink(source.c_str()) != 0) return failed(source, failureMessage(removing, errno));
  return TStep::done;
}

}  // namespace

TTransferReport runTransfer(const TFileRequest& request, const TClashQuestion& question,
                            ITransferProgress& progress, const TCopyTuning& tuning) {
  if (request.kind == TFileWorkKind::moveToTrash) {
    throw std::invalid_argument("runTransfer: the trash is the platform's");
  }
  return TBatch(request, question, progress, tuning).run();
}

}  // namespace tunevine
