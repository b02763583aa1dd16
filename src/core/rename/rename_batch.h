#pragma once

#include <functional>
#include <span>
#include <vector>

#include "core/document/document.h"
#include "core/rename/rename_execute.h"
#include "core/rename/rename_plan.h"

namespace tunevine {

// Renames the files the plan wants renamed, each file once however many rows it has; a row
// whose file failed gets failed and the reason. Returns the batch as its undo needs it.
TRenameBatch executeRenamePlan(std::vector<TPlannedRename>& plan,
                               const std::function<bool()>& stopRequested = {},
                               const std::function<void(std::size_t)>& progress = {});

// The renames a batch made, old path to new.
std::vector<TRenameMove> movesOf(const TRenameBatch& batch);

// Every row whose Location is a moved file's old path points at its new path, and its
// file name becomes the new name: rows follow their files, also rows outside the batch.
// Returns how many rows changed.
std::size_t followRenamedFiles(TDocument& rows, std::span<const TRenameMove> moved);

}  // namespace tunevine
