#include "core/wizard/refresh_rows.h"

#include <array>
#include <cstdint>
#include <vector>

#include "core/files/file_exists.h"
#include "core/files/path_style.h"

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
  bool matches(const TTrack& row) const {
    return row.status() < kStatusSlots && picked_[row.removed()][row.status()];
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

// Whether each row's file exists: from what the caller tested just before, or else tested
// now in one batch. Rows already rsNotFound are not tested: the test never gives a status back.
// A stream's row has no file on this machine to miss: it is never tested, and stays.
std::vector<bool> filesOfRowsExist(const TDocument& rows, const std::vector<bool>* known) {
  if (known) return *known;
  const std::vector<TTrack>& all = rows.tracks();
  std::vector<std::uint32_t> tested;
  for (std::size_t i = 0; i < all.size(); ++i) {
    if (all[i].status() != rsNotFound && !isStreamLocation(all[i].location())) {
      tested.push_back(static_cast<std::uint32_t>(i));
    }
  }
  const std::vector<bool> answers =
      filesExist(tested.size(), [&](std::size_t k) { return all[tested[k]].location(); });
  std::vector<bool> exists(all.size(), true);
  for (std::size_t k = 0; k < tested.size(); ++k) exists[tested[k]] = answers[k];
  return exists;
}

std::size_t markMissingFiles(TDocument& rows, const std::vector<bool>* known) {
  if (rows.empty()) return 0;
  const std::vector<bool> exists = filesOfRowsExist(rows, known);
  TSetStatus missing = statusEdit(rows, [&](std::size_t i, const TTrack& row) {
    return exists[i] ? row.status() : rsNotFound;
  });
  const std::size_t marked = missing.places.size();
  rows.apply(std::move(missing));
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
TRefreshResult refreshRows(TDocument& rows, const TCategoryList& removal, TExistenceCheck check,
                           const std::vector<bool>* filesJustTested) {
  if (filesJustTested && filesJustTested->size() != rows.count()) filesJustTested = nullptr;
  TRefreshResult result;
  const TMatchTable table(removal);
  if (check == TExistenceCheck::early) {
    result.markedNotFound += markMissingFiles(rows, filesJustTested);
  }
  std::vector<bool> keptJustTested;
  if (!table.empty()) {
    if (filesJustTested && check == TExistenceCheck::late) {
      for (std::size_t i = 0; i < rows.count(); ++i) {
        if (!table.matches(rows.track(i))) keptJustTested.push_back((*filesJustTested)[i]);
      }
      filesJustTested = &keptJustTested;
    }
    result.deleted = rows.removeIf([&table](const TTrack& row) { return table.matches(row); });
  }
  if (check == TExistenceCheck::late) {
    result.markedNotFound += markMissingFiles(rows, filesJustTested);
  }
  return result;
}

}  // namespace tunevine
