/*
 * Joins the rename plan and the document's rows to the executor that does the renaming.
 * executeRenamePlan folds rows that share a target into one move and hands its outcome back to all
 * of them. movesOf turns a finished batch into old and new paths, the form followRenamedFiles
 * takes to repoint rows.
 */
#include "core/rename/rename_batch.h"

#include <unordered_map>

namespace tunevine {

TRenameBatch executeRenamePlan(std::vector<TPlannedRename>& plan,
                               const std::function<bool()>& stopRequested,
                               const std::function<void(std::size_t)>& progress) {
  std::vector<TRenameMove> moves;
  // The keys are views into the plan's own strings, so the plan must not grow or change its target
  // paths while the map is in use.
  std::unordered_map<std::string_view, std::size_t> moveOfTarget;
  std::vector<std::size_t> moveOfRow(plan.size(), 0);
  for (std::size_t row = 0; row < plan.size(); ++row) {
    if (!renameWanted(plan[row].status)) continue;
    const auto [found, added] = moveOfTarget.emplace(plan[row].to, moves.size());
    if (added) moves.push_back({plan[row].from, plan[row].to, plan[row].source});
    moveOfRow[row] = found->second;
  }
  TRenameExecution done = executeRenames(moves, stopRequested, progress);
  for (std::size_t row = 0; row < plan.size(); ++row) {
    if (!renameWanted(plan[row].status)) continue;
    const TMoveOutcome& outcome = done.outcomes[moveOfRow[row]];
    if (outcome.result == TMoveResult::failed) {
      plan[row].status = TRenameStatus::failed;
      plan[row].reason = outcome.reason;
    } else if (outcome.result == TMoveResult::notTried) {
      plan[row].status = TRenameStatus::failed;
      plan[row].reason = "Not renamed: the batch was stopped before \"" + plan[row].from + "\"";
    }
  }
  return std::move(done.batch);
}

std::vector<TRenameMove> movesOf(const TRenameBatch& batch) {
  std::vector<TRenameMove> moves;
  moves.reserve(batch.files.size());
  // The seen state is left unset, so executeRenames would read it from the disk.
  for (const TRenamedFile& file : batch.files) moves.push_back({file.from, file.to});
  return moves;
}

std::size_t followRenamedFiles(TDocument& rows, std::span<const TRenameMove> moved) {
  std::unordered_map<std::string_view, std::string_view> newPathOf;
  for (const TRenameMove& move : moved) newPathOf.emplace(move.from, move.to);
  TRelinkTracks followed;
  for (std::size_t i = 0; i < rows.count(); ++i) {
    const TTrack& row = rows.track(i);
    // Looked up once, by the old location: after a and b swap names, a row at a ends at b and is
    // not sent on to a.
    const auto renamed = newPathOf.find(row.location());
    if (renamed == newPathOf.end()) continue;
    std::string newPath(renamed->second);
    // Copied out before newPath is moved from below.
    std::string name(namePartOf(newPath));
    followed.relinks.push_back(
        {static_cast<TTrackIndex>(i), std::move(newPath), std::move(name), row.status()});
  }
  const std::size_t changed = followed.relinks.size();
  rows.apply(std::move(followed));
  return changed;
}

}  // namespace tunevine
