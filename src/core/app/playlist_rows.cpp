/*
 * Owns the rows and the index of the focused one, and tells an observer, if there is one, what
 * changes. Adding, removing, clearing and reordering are bracketed by a call before rows_ is
 * touched and one after, while edits in place are reported once, afterwards. Operations that shift
 * rows correct or drop focused_ before the closing call, so an observer reading it then gets an
 * index that fits the new rows. Moving the focus itself is not reported.
 */
#include "core/app/playlist_rows.h"

#include <algorithm>
#include <stdexcept>

namespace tunevine {

void TPlaylistRows::Append(TPlaylistRow row) {
  const std::size_t at = rows_.size();
  if (observer_) observer_->rowsAboutToBeInserted(at, at);
  rows_.push_back(std::move(row));
  if (observer_) observer_->rowsInserted();
}

void TPlaylistRows::AppendMany(std::vector<TPlaylistRow> rows) {
  // An empty batch must stop here: the range below includes its last row, and first + 0 - 1 would
  // lie before first, or wrap round when first is 0.
  if (rows.empty()) return;
  const std::size_t first = rows_.size();
  if (observer_) observer_->rowsAboutToBeInserted(first, first + rows.size() - 1);
  if (rows_.empty()) {
    rows_ = std::move(rows);
  } else {
    rows_.reserve(rows_.size() + rows.size());
    std::move(rows.begin(), rows.end(), std::back_inserter(rows_));
  }
  if (observer_) observer_->rowsInserted();
}

void TPlaylistRows::Clear() {
  if (observer_) observer_->rowsAboutToBeReset();
  rows_.clear();
  // clear() alone keeps the capacity, which for a long list is a large block.
  rows_.shrink_to_fit();
  focused_.reset();
  if (observer_) observer_->rowsReset();
}

std::vector<TPlaylistRow> TPlaylistRows::TakeAll() {
  if (rows_.empty()) return {};
  if (observer_) observer_->rowsAboutToBeReset();
  std::vector<TPlaylistRow> taken = std::move(rows_);
  rows_.clear();
  focused_.reset();
  if (observer_) observer_->rowsReset();
  return taken;
}

void TPlaylistRows::Delete(std::size_t index) {
  if (index >= rows_.size()) throw std::out_of_range("row index");
  if (observer_) observer_->rowsAboutToBeRemoved(index, index);
  rows_.erase(rows_.begin() + static_cast<std::ptrdiff_t>(index));
  // The focus stays with its row: from 5, deleting row 3 makes it 4, deleting row 5 drops it, and
  // deleting row 7 leaves it.
  if (focused_) {
    if (*focused_ == index) {
      focused_.reset();
    } else if (*focused_ > index) {
      --*focused_;
    }
  }
  if (observer_) observer_->rowsRemoved();
}

std::size_t TPlaylistRows::DeleteIf(const std::function<bool(const TPlaylistRow&)>& pick) {
  // The rows before the first one picked stay where they are; from there on, kept rows
  // move up over the picked ones in the same pass.
  std::size_t first = 0;
  while (first < rows_.size() && !pick(rows_[first])) ++first;
  if (first == rows_.size()) return 0;
  if (observer_) observer_->rowsAboutToBeReset();
  // A focus before first keeps its index. One on first is dropped with its row, and a later one is
  // set in the loop only if its row is kept.
  std::optional<std::size_t> focused = focused_ && *focused_ < first ? focused_ : std::nullopt;
  std::size_t kept = first;
  // Starting past first, whose answer is known, means pick is called once for each row, in list
  // order and before that row is moved.
  for (std::size_t i = first + 1; i < rows_.size(); ++i) {
    if (pick(rows_[i])) continue;
    // With rows A B C D, B picked and the focus on D, C moves to 1 and D to 2, so the focus goes
    // from 3 to 2.
    if (focused_ == i) focused = kept;
    rows_[kept++] = std::move(rows_[i]);
  }
  const std::size_t count = rows_.size() - kept;
  // Cuts off the tail, whose rows were picked or have been moved up.
  rows_.resize(kept);
  focused_ = focused;
  if (observer_) observer_->rowsReset();
  return count;
}

void TPlaylistRows::EditRow(std::size_t index, const std::function<void(TPlaylistRow&)>& edit) {
  // at() throws on a bad index before edit runs or the observer hears of it.
  edit(rows_.at(index));
  if (observer_) observer_->rowsChanged(index, index);
}

void TPlaylistRows::EditAll(const std::function<void(TPlaylistRow&)>& edit) {
  for (TPlaylistRow& row : rows_) edit(row);
  if (observer_ && !rows_.empty()) observer_->rowsChanged(0, rows_.size() - 1);
}

void TPlaylistRows::editSome(std::span<const std::size_t> indexes,
                             const std::function<void(std::size_t, TPlaylistRow&)>& edit) {
  if (indexes.empty()) return;
  for (std::size_t index : indexes) rows_.at(index);  // all checked before any is changed
  for (std::size_t index : indexes) edit(index, rows_[index]);
  // Indexes may come in any order, and one range covers them: 7, 2 and 4 are reported as 2 to 7,
  // including rows between that were not edited.
  const auto [first, last] = std::minmax_element(indexes.begin(), indexes.end());
  if (observer_) observer_->rowsChanged(*first, *last);
}

// Takes the old index for each new place and returns the inverse: the order 2, 0, 1 puts old row 2
// first and gives back 1, 2, 0.
std::vector<std::size_t> TPlaylistRows::reorder(std::span<const std::size_t> oldIndexOfNew) {
  if (oldIndexOfNew.size() != rows_.size()) throw std::invalid_argument("row order size");
  constexpr std::size_t kUnplaced = static_cast<std::size_t>(-1);
  std::vector<std::size_t> newIndexOfOld(rows_.size(), kUnplaced);
  bool moved = false;
  for (std::size_t place = 0; place < oldIndexOfNew.size(); ++place) {
    const std::size_t old = oldIndexOfNew[place];
    // As the sizes match, indexes in range and without repeats place every row exactly once. This
    // is settled before a row moves, so a bad order changes nothing.
    if (old >= rows_.size() || newIndexOfOld[old] != kUnplaced) {
      throw std::invalid_argument("row order is not a permutation");
    }
    newIndexOfOld[old] = place;
    moved = moved || old != place;
  }
  // An order that moves nothing is not announced; the caller still gets the map, in which each
  // index stands for itself.
  if (!moved) return newIndexOfOld;
  if (observer_) observer_->rowsAboutToBeReordered();
  std::vector<TPlaylistRow> reordered;
  reordered.reserve(rows_.size());
  for (std::size_t old : oldIndexOfNew) reordered.push_back(std::move(rows_[old]));
  rows_ = std::move(reordered);
  // Uses the same map the observer is given, so the focus follows its row to the new place.
  if (focused_) focused_ = newIndexOfOld[*focused_];
  if (observer_) observer_->rowsReordered(newIndexOfOld);
  return newIndexOfOld;
}

std::size_t TPlaylistRows::SelectedCount() const {
  return static_cast<std::size_t>(
      std::count_if(rows_.begin(), rows_.end(), [](const TPlaylistRow& r) { return r.Selected; }));
}

void TPlaylistRows::SelectAll() {
  EditAll([](TPlaylistRow& row) { row.Selected = true; });
}

// The pointer leads into rows_, so it must not be kept across a call that adds, removes or
// reorders rows.
const TPlaylistRow* TPlaylistRows::FocusedRow() const {
  return focused_ && *focused_ < rows_.size() ? &rows_[*focused_] : nullptr;
}

void TPlaylistRows::SetFocusedIndex(std::optional<std::size_t> index) {
  if (index && *index >= rows_.size()) throw std::out_of_range("focused row index");
  focused_ = index;
}

}  // namespace tunevine
