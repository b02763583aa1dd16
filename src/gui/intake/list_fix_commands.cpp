/*
 * Looks for the files of missing rows in folders the user picks and relinks the rows whose matches
 * are accepted. The search runs as a job on copies of those rows, so its matches first carry
 * places among the copies and are translated to places in the list before the review. The list's
 * rows change only in the last call, after the user has confirmed; each earlier exit leaves them
 * alone.
 */
#include "gui/intake/list_fix_commands.h"

#include <algorithm>
#include <array>
#include <numeric>
#include <optional>

#include "core/files/path_style.h"
#include "core/intake/relink_preview.h"

namespace tunevine {

namespace {

constexpr const char* kToolCaption = "List fix tool";

std::string indexedText(const TIndexProgress& progress) {
  return std::to_string(progress.filesIndexed) +
         (progress.filesIndexed == 1 ? " file in " : " files in ") +
         std::to_string(progress.foldersIndexed) +
         (progress.foldersIndexed == 1 ? " folder" : " folders");
}

// The search and the matching, off the user-interface thread: they read the copies of the
// missing rows, never the list. Nothing when the user stopped it.
std::optional<TRelinkPreview> searchJob(IJobRunner& jobs, const std::vector<std::string>& folders,
                                        const TDocument& missingRows, TRelinkSearchSummary& summary,
                                        TRulesMode mode) {
  // The job fills this and the summary by reference, so both are read only after run() has
  // returned. It stays empty when the indexing was stopped.
  std::optional<TRelinkPreview> preview;
  const auto work = [&](IJobControl& control) {
    TIndexHooks hooks;
    hooks.progress = [&control](const TIndexProgress& progress) {
      control.report({std::string(progress.folder), indexedText(progress)});
    };
    hooks.stopRequested = [&control] { return control.stopRequested(); };
    const TFileIndex index = indexFolders(folders, hooks);
    if (index.stopped()) return;
    summary.filesIndexed = index.fileCount();
    summary.skippedFolders = index.skippedFolders();
    std::vector<std::size_t> all(missingRows.count());
    // Selects every copy by its place, 0 to count - 1; these are not places in the user's list.
    std::iota(all.begin(), all.end(), std::size_t{0});
    preview = buildRelinkPreview(missingRows, all, index, mode);
  };
  // Checked apart from the preview, so a stop that comes after the indexing also discards a
  // finished result.
  if (jobs.run({kToolCaption, work}) == TJobEnd::stopped) return std::nullopt;
  return preview;
}

}  // namespace

TListFixCommands::TListFixCommands(const TCommandContext& context)
    : rows_(context.rows),
      state_(context.state),
      dialogs_(context.dialogs),
      jobs_(context.jobs),
      windows_(context.platform.listFixWindows) {}

std::span<const TCommand<TListFixCommands>> TListFixCommands::commands() {
  static constexpr std::array<TCommand<TListFixCommands>, 1> table = {{
      {"listfixtool1Click", &TListFixCommands::listfixtool1Click},
  }};
  return table;
}

void TListFixCommands::listfixtool1Click() {
  const std::vector<std::size_t> missing = findMissingRows(rows_);
  if (missing.empty()) {
    showInformationBox(dialogs_, kToolCaption,
                       "No row of the list misses its file: there is nothing to fix.");
    return;
  }
  std::vector<std::string> offered;
  // A list without a file name has no folder of its own to offer; only the remembered folders are
  // listed then.
  if (!state_.ListFileName.empty()) {
    offered.push_back(folderOf(kNativePathStyle, state_.ListFileName));
  }
  for (const std::string& folder : state_.listFixFolders) {
    // Keeps a folder from being offered twice, for instance when the list's own folder was also
    // searched last time. The order of first appearance is kept.
    if (std::find(offered.begin(), offered.end(), folder) == offered.end()) {
      offered.push_back(folder);
    }
  }
  TRelinkSearchSummary summary;
  summary.folders = windows_.chooseSearchFolders(offered);
  if (summary.folders.empty()) return;
  // Stored before the search starts, so the choice is offered again even if this search is
  // stopped.
  state_.listFixFolders = summary.folders;

  TDocument missingRows;
  std::vector<TTrack> copies;
  copies.reserve(missing.size());
  // The copies keep the order of the missing places, which the translation after the search
  // depends on.
  for (std::size_t row : missing) copies.push_back(rows_.track(row));
  missingRows.appendMany(std::move(copies));

  // The job reads the summary's folders while it writes the same summary's other fields, so it
  // must leave the folders untouched.
  std::optional<TRelinkPreview> preview =
      searchJob(jobs_, summary.folders, missingRows, summary, state_.mode);
  if (!preview) return;
  // Turns places among the copies back into places in the list: with rows 4 and 9 missing, a match
  // for copy 1 becomes one for row 9. This has to precede the review, whose accepted choices are
  // applied to the list itself.
  for (TRelinkMatch& match : preview->matches) match.row = missing[match.row];
  TRelinkReview review(std::move(*preview));
  if (!windows_.reviewRelinks(review, summary)) return;
  applyRelinks(rows_, state_, review.acceptedChoices());
}

}  // namespace tunevine
