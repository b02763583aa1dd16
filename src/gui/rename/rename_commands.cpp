#include "gui/rename/rename_commands.h"

#include <QAbstractItemModel>
#include <array>

#include "core/rename/rename_batch.h"
#include "core/rename/rename_undo.h"

namespace tunevine {

namespace {

constexpr const char* kToolCaption = "Audio files rename tool";
constexpr const char* kUndoCaption = "Undo rename";

std::string countText(std::size_t done, std::size_t total, const char* what) {
  return std::to_string(done) + " of " + std::to_string(total) + " " + what;
}

int percentOf(std::size_t done, std::size_t total) {
  return total == 0 ? -1 : static_cast<int>(done * 100 / total);
}

}  // namespace

TRenameCommands::TRenameCommands(TPlaylistRows& rows, TRunState& state, IDialogs& dialogs,
                                 IJobRunner& jobs, IRenameToolWindow& window,
                                 QAbstractItemModel& model)
    : rows_(rows), state_(state), dialogs_(dialogs), jobs_(jobs), window_(window) {
  // Rows that come, go or change places end what the undo may take back as one step.
  const auto forget = [this] {
    if (lastBatch_) setBatch(std::nullopt);
  };
  QObject::connect(&model, &QAbstractItemModel::rowsInserted, &watcher_, forget);
  QObject::connect(&model, &QAbstractItemModel::rowsRemoved, &watcher_, forget);
  QObject::connect(&model, &QAbstractItemModel::modelReset, &watcher_, forget);
  QObject::connect(&model, &QAbstractItemModel::layoutChanged, &watcher_, forget);
}

std::span<const TCommand<TRenameCommands>> TRenameCommands::commands() {
  using T = TRenameCommands;
  static constexpr std::array<TCommand<T>, 2> table = {{
      {"Filerenametool1Click", &T::Filerenametool1Click},
      {"Undorename1Click", &T::Undorename1Click},
  }};
  return table;
}

void TRenameCommands::rememberBatch(TRenameBatch batch) {
  if (!batch.files.empty()) setBatch(std::move(batch));
}

void TRenameCommands::setBatch(std::optional<TRenameBatch> batch) {
  lastBatch_ = std::move(batch);
  if (undoChanged_) undoChanged_();
}

void TRenameCommands::Filerenametool1Click() {
  std::vector<std::string> locations;
  const bool selectedOnly = rows_.SelectedCount() > 0;
  for (const TPlaylistRow& row : rows_.All()) {
    if (!selectedOnly || row.Selected) locations.emplace_back(row.Location());
  }
  std::vector<TRenameSource> sources;
  const TRulesMode mode = state_.mode;
  const TJobEnd read = jobs_.run(
      {kToolCaption, [&](IJobControl& control) {
         sources = readRenameSources(locations, mode, [&](std::size_t done) {
           if (done < locations.size())
             control.report({locations[done], countText(done, locations.size(), "files read"),
                             percentOf(done, locations.size())});
           return !control.stopRequested();
         });
       }});
  if (read == TJobEnd::stopped || sources.size() != locations.size()) return;

  const TTargetRulesOf rules = diskTargetRules();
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
  lastPattern_ = *chosen;
  auto parsed = parseRenamePattern(*chosen);
  if (auto* error = std::get_if<TPatternError>(&parsed)) {
    showErrorBox(dialogs_, "The pattern cannot be used: " + describePatternError(*error));
    return;
  }

  std::vector<TPlannedRename> plan;
  TRenameBatch batch;
  jobs_.run({kToolCaption, [&](IJobControl& control) {
               // Planned again: the disk may have changed while the window was open.
               plan = planRename(std::get<TRenamePattern>(parsed), sources);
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
  if (followRenamedFiles(rows_, movesOf(batch)) > 0) state_.listChangedByTool();
  rememberBatch(std::move(batch));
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

void TRenameCommands::Undorename1Click() {
  if (!lastBatch_) return;
  const TRenameBatch batch = std::move(*lastBatch_);
  setBatch(std::nullopt);
  TUndoResult undone;
  jobs_.run({kUndoCaption, [&](IJobControl& control) {
               undone = undoRenameBatch(
                   batch, [&] { return control.stopRequested(); },
                   [&](std::size_t done, std::size_t total) {
                     control.report({{},
                                     countText(done, total, "files renamed back"),
                                     percentOf(done, total)});
                   });
             }});
  if (followRenamedFiles(rows_, undone.restored) > 0) state_.listChangedByTool();
  if (!undone.notRestored.empty()) {
    const std::size_t count = undone.notRestored.size();
    showErrorReport(dialogs_,
                    std::to_string(count) + (count == 1 ? " file was not renamed back:"
                                                        : " files were not renamed back:"),
                    std::move(undone.notRestored));
  }
}

}  // namespace tunevine
