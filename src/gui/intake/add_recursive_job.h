#pragma once

#include <cstddef>
#include <string>

#include "core/app/rules_mode.h"
#include "core/document/document.h"
#include "core/intake/add_file.h"
#include "platform/job_runner.h"

namespace tunevine {

// "Add recursive..." as a job: the folder walk over folder runs where the runner runs its
// jobs, into rows of its own, and hands them to rows in batches, so the list's views hear of
// a few insertions rather than one per file. It reports the folder being read and the files
// found so far, and stops when the user asks as the walk's own stop does: the rows found
// until then are appended and the current folder ends at the chosen folder's parent. What
// the walk throws (a folder that may not be entered, a file that cannot be read) comes out
// of the runner after the rows found before it have been appended.
//
// With a place, the rows go in there instead, in the walk's order, the first where the row at
// place `before` stood: a folder dropped on the list.
TJob addRecursiveJob(std::string folder, TDocument& rows, TRulesMode mode,
                     std::size_t before = kAtTheEnd);

}  // namespace tunevine
