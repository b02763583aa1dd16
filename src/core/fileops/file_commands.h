#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

#include "core/document/document.h"
#include "core/fileops/file_request.h"
#include "core/fileops/file_test.h"
#include "core/fileops/new_name_check.h"
#include "core/fileops/row_file_rules.h"

namespace tunevine {

// Carries one request out and returns when the batch has ended: the window's file work
// with its questions and progress, or the command-line tool's engine run. What it did is
// not read: the rows are settled by looking at the disk.
using TRunFileWork = std::function<void(const TFileRequest&)>;

// The file commands over marked rows, as the window's handlers and the command-line tool
// run them: one request for all qualifying files (none when no row qualifies), then the
// re-test of every row. The re-test runs also when the file work throws.

// "&Delete selected", "D&elete checked"; with andRemove the combined "De&lete and remove
// ..." commands, which then invert Cut on the same rows whatever the delete did.
void runDeleteCommand(TDocument& rows, TRowQualifier by, bool andRemove, const TRunFileWork& work,
                      const TFileTest& test = diskFileTest());

// "&Move selected to...", "M&ove checked to...", once the folder dialog gave folder.
void runMoveCommand(TDocument& rows, TRowQualifier by, const std::string& folder,
                    const TRunFileWork& work, const TFileTest& test = diskFileTest());

// "&Copy selected to...", "Co&py checked to... ", once the folder dialog gave folder.
void runCopyCommand(TDocument& rows, TRowQualifier by, const std::string& folder,
                    const TRunFileWork& work, const TFileTest& test = diskFileTest());

struct TRenameResult {
  TNewName verdict = TNewName::ok;  // ok: the request ran, whatever it did
  bool locationChanged = false;
  std::string refusal;  // the message to show when the name was refused
};

// The end of an in-place edit of a track's file name (ListView1Edited): the track's file gets
// the new name in its folder, the location follows where the file went, and the file name
// shown becomes the name of the file the track then points at (the old one when the rename failed
// or was skipped). A name that is unchanged does nothing; one that is not a single
// file name is refused with its reason, and nothing changes.
TRenameResult runRenameCommand(TDocument& rows, std::size_t row, std::string_view newText,
                               const TRunFileWork& work, const TFileTest& test = diskFileTest());

}  // namespace tunevine
