#include "gui/intake/add_recursive_job.h"

#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

#include "core/intake/folder_walk.h"

namespace tunevine {

namespace {

// Picks singular or plural for both counts separately: 1 and 3 give "1 file found in 3 folders".
std::string foundText(const TScanProgress& progress) {
  return std::to_string(progress.filesAdded) +
         (progress.filesAdded == 1 ? " file found in " : " files found in ") +
         std::to_string(progress.foldersEntered) +
         (progress.foldersEntered == 1 ? " folder" : " folders");
}

}  // namespace

TJob addRecursiveJob(std::string folder, TDocument& rows, TRulesMode mode, std::size_t before) {
  return {"Add recursive", [folder = std::move(folder), &rows, mode, before](IJobControl& control) {
            // Where the next batch goes: after the one before it. Batches are applied on the
            // user-interface thread, the last ones possibly after this work has returned.
            auto next = std::make_shared<std::size_t>(before);
            THandOverBatches<TTrack> found(control, [&rows, next](std::vector<TTrack> batch) {
              const std::size_t at = std::min(*next, rows.count());
              *next = at + batch.size();
              rows.insertMany(at, std::move(batch));
            });
            // The walk appends here, out of the views' sight; each row moves on at once.
            TDocument walked;
            TScanHooks hooks;
            hooks.progress = [&](const TScanProgress& progress) {
              for (TTrack& row : walked.takeAll()) found.add(std::move(row));
              control.report({std::string(progress.folder), foundText(progress)});
            };
            hooks.stopRequested = [&control] { return control.stopRequested(); };
            scanfolder(folder, walked, mode, hooks);
          }};
}

}  // namespace tunevine
