#pragma once

#include <cstddef>
#include <vector>

#include "core/document/document.h"
#include "core/wizard/refresh_category.h"

namespace tunevine {

// When the refresh tests each row's file, as the wizard's two check boxes choose:
// none: first box not ticked (the second makes no difference);
// early: first ticked, second not: a missing file makes the row rsNotFound before it is
//        matched, so the not found categories delete it in the same refresh;
// late: both ticked (the start state): rows are matched on the status they have, and a row
//       that stays with its file missing becomes rsNotFound for a later refresh.
enum class TExistenceCheck { none, early, late };

TExistenceCheck existenceCheckOf(bool checkFiles, bool checkLate);

struct TRefreshResult {
  std::size_t deleted = 0;
  std::size_t markedNotFound = 0;  // rows given rsNotFound, deleted ones included
};

// Deletes every row whose status and removed mark (Cut) match an entry of removal (the
// wizard's removal list), with the existence test the check asks for. The test is the file-exists
// test on the row's Location and only ever sets rsNotFound. Marks are left as they are,
// and no file is touched. The result is the one of walking the rows in order and deleting
// each match where it stands, but the rows are deleted in one pass, so a long list costs
// time in proportion to its length.
//
// filesJustTested, when given, holds for each row whether its file exists as the caller
// tested it a moment before (a list read and refreshed at once); the refresh then takes
// those answers instead of testing the files again.
TRefreshResult refreshRows(TDocument& rows, const TCategoryList& removal, TExistenceCheck check,
                           const std::vector<bool>* filesJustTested = nullptr);

}  // namespace tunevine
