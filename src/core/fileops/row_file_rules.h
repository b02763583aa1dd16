#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/document/document.h"
#include "core/document/history.h"
#include "core/fileops/file_request.h"
#include "core/fileops/file_test.h"

namespace tunevine {

// Which mark picks the rows a delete, move or copy acts on.
enum class TRowQualifier { selected, checked };

// Whether the row is marked so; a stream's row never qualifies.
bool qualifies(const TTrack& row, TRowQualifier by);

// The Location of every qualifying row, in row order; empty when no row qualifies.
std::vector<std::string> sourceList(const TDocument& rows, TRowQualifier by);

TFileRequest deleteRequest(const TDocument& rows, TRowQualifier by);
// folder: the one the folder dialog gave.
TFileRequest moveRequest(const TDocument& rows, TRowQualifier by, const std::string& folder);
TFileRequest copyRequest(const TDocument& rows, TRowQualifier by, const std::string& folder);
// The row's file under a new name in its own folder.
TFileRequest renameRequest(const TTrack& row, std::string_view newName);

// The re-tests after a request has run, whatever it did or reported: every row of the
// list is looked at by itself, and a qualifying row that passes gets the new status in
// place of its old one. Nothing else of a row changes but, for a move, its Location.

// A qualifying row whose file is no longer at its Location becomes rsDeleted.
void settleAfterDelete(TDocument& rows, TRowQualifier by, const TFileTest& test);

// A qualifying row becomes rsMoved and points at its file in the folder only when a file
// is there and none is left at its old Location (or both name one file): a move that was
// refused or failed leaves the row at the file that is still where it was.
void settleAfterMove(TDocument& rows, TRowQualifier by, const std::string& folder,
                     const TFileTest& test);

// A qualifying row becomes rsCopied when a file of its name is in the folder; Location
// keeps naming the source.
void settleAfterCopy(TDocument& rows, TRowQualifier by, const std::string& folder,
                     const TFileTest& test);

// The renamed row takes the new path by the rule of the move; its status stays. Returns
// whether Location changed.
bool settleAfterRename(TDocument& rows, std::size_t row, const std::string& newPath,
                       const TFileTest& test);

// After a file command's step of the history is taken back or done again, which puts rows
// back or forth and never files: each row it touched is tested on the disk again, and one
// whose file is not at its location gets rsDeleted, so that no row shows a file that is not
// there as if it were. A stream's row is never tested.
void retestRowsOnDisk(TDocument& rows, std::span<const TTrackIndex> places, const TFileTest& test);

// The work of such a step.
class TListOnlyFileStep final : public IStepWork {
 public:
  explicit TListOnlyFileStep(const TFileTest& test = diskFileTest()) : test_(test) {}
  void afterUndo(TDocument& rows, const std::vector<TTrackIndex>& touched) override {
    retestRowsOnDisk(rows, touched, test_);
  }
  void afterRedo(TDocument& rows, const std::vector<TTrackIndex>& touched) override {
    retestRowsOnDisk(rows, touched, test_);
  }

 private:
  const TFileTest& test_;
};

}  // namespace tunevine
