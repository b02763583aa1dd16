#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <span>
#include <vector>

#include "core/app/playlist_row.h"
#include "core/app/rows_observer.h"

namespace tunevine {

// The playlist: the one and only copy of the rows, in display order, with the focused
// row. Every change goes through here so that an observer sees it.
class TPlaylistRows {
 public:
  std::size_t Count() const { return rows_.size(); }
  bool Empty() const { return rows_.empty(); }
  const TPlaylistRow& Row(std::size_t index) const { return rows_.at(index); }
  const std::vector<TPlaylistRow>& All() const { return rows_; }

  void Append(TPlaylistRow row);
  void AppendMany(std::vector<TPlaylistRow> rows);
  void Clear();
  // Empties the list as Clear does and gives its rows to the caller: how rows made on one
  // side (a folder walk off the user-interface thread) move to the list shown.
  std::vector<TPlaylistRow> TakeAll();
  void Delete(std::size_t index);
  // Deletes every row the predicate picks in one pass; returns how many went.
  std::size_t DeleteIf(const std::function<bool(const TPlaylistRow&)>& pick);

  // Changes one row, or every row, through the given function and tells the observer.
  void EditRow(std::size_t index, const std::function<void(TPlaylistRow&)>& edit);
  void EditAll(const std::function<void(TPlaylistRow&)>& edit);
  // Changes the rows at the given indexes (edit is given each index and its row); the
  // observer hears of one range around them.
  void editSome(std::span<const std::size_t> indexes,
                const std::function<void(std::size_t, TPlaylistRow&)>& edit);

  // Puts the rows in a new order: the row at oldIndexOfNew[i] goes to place i (a permutation
  // of 0 to Count() - 1, else std::invalid_argument). Marks and status travel with their
  // rows, and so does the focus. The observer hears of one reorder, and of nothing when no
  // row moves. Returns where each row went, newIndexOfOld.
  std::vector<std::size_t> reorder(std::span<const std::size_t> oldIndexOfNew);

  std::size_t SelectedCount() const;
  void SelectAll();

  std::optional<std::size_t> FocusedIndex() const { return focused_; }
  const TPlaylistRow* FocusedRow() const;
  void SetFocusedIndex(std::optional<std::size_t> index);

  void SetObserver(IRowsObserver* observer) { observer_ = observer; }

 private:
  std::vector<TPlaylistRow> rows_;
  std::optional<std::size_t> focused_;
  IRowsObserver* observer_ = nullptr;
};

}  // namespace tunevine
