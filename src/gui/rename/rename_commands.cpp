/*
 * Renames the files of the selected rows, or of all rows when none is selected. One job reads the
 * sources, the window then tries patterns on them through the previewer, and a second job plans
 * again and renames. Only after that job do the rows follow the moved files, inside one history
 * step that also takes the batch as its work. Leaving during the reading or in the window changes
 * no file and no row.
 */
#include "gui/rename/rename_commands.h"

#include <array>

#include "core/rename/rename_batch.h"
#include "gui/rename/rename_step_work.h"

namespace tunevine {

namespace {

constexpr const char* kToolCaption = "Audio files rename tool";

std::string countText(std::size_t done, std::size_t total, const char* what) {
  return std::to_string(done) + " of " + std::to_string(total) + " " + what;
}

// The result is rounded down, so 3 of 8 gives 37; -1 stands for a total of zero, which cannot be
// divided by.
int percentOf(std::size_t done, std::size_t total) {
  return total == 0 ? -1 : static_cast<int>(done * 100 / total);
}

}  // namespace

TRenameCommands::TRenameCommands(const TCommandContext& context)
    : rows_(context.rows),
      history_(context.history),
      state_(context.state),
      dialogs_(context.dialogs),
      jobs_(context.jobs),
      window_(context.platform.renameToolWindow) {}

std::span<const TCommand<TRenameCommands>> TRenameCommands::commands() {
  using T = TRenameCommands;
  static constexpr std::array<TCommand<T>, 1> table = {{
      {"Filerenametool1Click", &T::Filerenametool1Click},
  }};
  return table;
}

void TRenameCommands::Filerenametool1Click() {
  std::vector<std::string> locations;
  const bool selectedOnly = rows_.selectedCount() > 0;
  for (const TTrack& row : rows_.tracks()) {
    if (!selectedOnly || row.selected()) locations.emplace_back(row.location());
  }
  std::vector<TRenameSource> sources;
  const TRulesMode mode = state_.mode;
  const TJobEnd read = jobs_.run(
      {kToolCaption, [&](IJobControl& control) {
         sources = readRenameSources(locations, mode, [&](std::size_t done) {
           // The report names the file at index done, the one after those already read. At the
           // last call done equals the size, and there is no such file to name.
           if (done < locations.size())
             control.report({locations[done], countText(done, locations.size(), "files read"),
                             percentOf(done, locations.size())});
           return !control.stopRequested();
         });
       }});
  // The later steps need a source for every location, so a stopped or short read ends the command.
  if (read == TJobEnd::stopped || sources.size() != locations.size()) return;

  const TTargetRulesOf rules = diskTargetRules();
  // Called for each pattern text to be tried: it plans from the sources already in memory and
  // renames nothing. A text that does not parse gives the error and leaves the plan unset.
  const auto previewer = [&](const std::string& text) {
    TRenamePreview preview;
    auto parsed = parseRenamePattern(text);
    if (auto* error = std::get_if<TPatternError>(&parsed)) {
      preview.error = *error;
    } else {
      preview.plan = planRename(std::get<TRenamePattern>(parsed), sources, rules);
    }
    return preview;
  };
  const std::optional<std::string> chosen = window_.chooseRenamePattern(lastPattern_, previewer);
  if (!chosen) return;
  // Kept before the pattern is parsed, so the window offers it next time even if it is refused
  // below.
  lastPattern_ = *chosen;
  auto parsed = parseRenamePattern(*chosen);
  if (auto* error = std::get_if<TPatternError>(&parsed)) {
    showErrorBox(dialogs_, "The pattern cannot be used: " + describePatternError(*error));
    return;
  }

  std::vector<TPlannedRename> plan;
  TRenameBatch batch;
  // The result of run() is not looked at: after a stop, the renames that batch holds must still
  // reach the rows and the history.
  jobs_.run({kToolCaption, [&](IJobControl& control) {
               // Planned again: the disk may have changed while the window was open.
               plan = planRename(std::get<TRenamePattern>(parsed), sources);
               // Counts only the entries to be renamed, not the whole plan: with 10 planned and 4
               // wanted, the progress runs to 4 of 4.
               const std::size_t total = static_cast<std::size_t>(
                   std::count_if(plan.begin(), plan.end(),
                                 [](const TPlannedRename& p) { return renameWanted(p.status); }));
               batch = executeRenamePlan(
                   plan, [&] { return control.stopRequested(); },
                   [&](std::size_t done) {
                     control.report(
                         {{}, countText(done, total, "files renamed"), percentOf(done, total)});
                   });
             }});
  // Joins the step the window opened for the tool, which takes the renames' name.
  THistory::TStep step = history_.step("Rename files");
  step.rename("Rename files");
  // Must come before the batch is moved into the step's work below, since movesOf reads it.
  followRenamedFiles(rows_, movesOf(batch));
  if (!batch.files.empty()) {
    step.setWork(std::make_shared<TRenameStepWork>(std::move(batch), jobs_, dialogs_));
  }
  std::vector<std::string> failures;
  for (const TPlannedRename& planned : plan) {
    if (planned.status == TRenameStatus::failed) failures.push_back(planned.reason);
  }
  if (!failures.empty()) {
    // Counted before the list is handed over: the order arguments are made in is not fixed.
    const std::size_t count = failures.size();
    showErrorReport(
        dialogs_,
        std::to_string(count) + (count == 1 ? " file keeps its name:" : " files keep their names:"),
        std::move(failures));
  }
}

}  // namespace tunevine
