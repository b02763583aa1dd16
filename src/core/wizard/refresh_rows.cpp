#include "core/wizard/refresh_rows.h"

#include <array>

#include "core/app/file_exists.h"

namespace tunevine {

namespace {

// Which (status, removed) pairs the removal list holds; the entries' order cannot change
// whether a row matches one of them.
class TMatchTable {
 public:
  explicit TMatchTable(const TCategoryList& removal) {
    for (const TRefreshCategory& category : removal) {
      if (category.Status < kStatusSlots) picked_[category.Removed][category.Status] = true;
    }
  }
  bool matches(const TPlaylistRow& row) const {
    return row.ImageIndex < kStatusSlots && picked_[row.Cut][row.ImageIndex];
  }
  bool empty() const {
    for (const auto& half : picked_) {
      for (bool picked : half) {
        if (picked) return false;
      }
    }
    return true;
  }

 private:
  static constexpr std::size_t kStatusSlots = rsNotFound + 1;
  std::array<std::array<bool, kStatusSlots>, 2> picked_{};
};

std::size_t markMissingFiles(TPlaylistRows& rows) {
  std::size_t marked = 0;
  if (rows.Empty()) return 0;
  rows.EditAll([&marked](TPlaylistRow& row) {
    // A row already rsNotFound needs no test: the test never gives a status back.
    if (row.ImageIndex != rsNotFound && !fileExists(row.Location())) {
      row.ImageIndex = rsNotFound;
      ++marked;
    }
  });
  return marked;
}

}  // namespace

TExistenceCheck existenceCheckOf(bool checkFiles, bool checkLate) {
  if (!checkFiles) return TExistenceCheck::none;
  return checkLate ? TExistenceCheck::late : TExistenceCheck::early;
}

// Each row's fate depends on that row alone, so the row-by-row walk comes out the same as
// three passes: the early test over all rows, the deletion of the matches, the late test
// over the rows left.
TRefreshResult refreshRows(TPlaylistRows& rows, const TCategoryList& removal,
                           TExistenceCheck check) {
  TRefreshResult result;
  const TMatchTable table(removal);
  if (check == TExistenceCheck::early) result.markedNotFound += markMissingFiles(rows);
  if (!table.empty()) {
    result.deleted =
        rows.DeleteIf([&table](const TPlaylistRow& row) { return table.matches(row); });
  }
  if (check == TExistenceCheck::late) result.markedNotFound += markMissingFiles(rows);
  return result;
}

}  // namespace tunevine
