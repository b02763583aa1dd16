#include "gui/kit/selection_sync.h"

#include <vector>

namespace tunevine {

namespace {
// Above this many changed rows one pass over all rows is cheaper than a call per row.
constexpr int kRowByRowLimit = 256;
}  // namespace

TSelectionSync::TSelectionSync(TPlaylistModel& model, QItemSelectionModel& selection,
                               QObject* parent)
    : QObject(parent), model_(model), selection_(selection) {
  connect(&model_, &TPlaylistModel::rowsEdited, this, &TSelectionSync::pushFlags);
  // Rows may arrive with marks set; a reset (rows deleted in one pass) keeps the marks and
  // the focus of the rows that stay, which Qt forgets.
  connect(&model_, &TPlaylistModel::rowsArrived, this, [this](int first, int last) {
    pushFlags(first, last);
    pullCurrent();
    focusFirstRowIfNone();
  });
  connect(&model_, &TPlaylistModel::rowsLeft, this, &TSelectionSync::pullCurrent);
  connect(&model_, &TPlaylistModel::rowsWereReset, this, &TSelectionSync::pushAfterReset);
  connect(&model_, &TPlaylistModel::rowsWillBeReordered, this, &TSelectionSync::dropLargeSelection);
  connect(&model_, &TPlaylistModel::rowsWereReordered, this, &TSelectionSync::pushAfterReorder);
  connect(&selection_, &QItemSelectionModel::selectionChanged, this,
          &TSelectionSync::pullSelection);
  connect(&selection_, &QItemSelectionModel::currentChanged, this, &TSelectionSync::pullCurrent);
}

void TSelectionSync::pushFlags(int first, int last) {
  if (applying_) return;
  const TDocument& rows = model_.rows();
  const int lastColumn = model_.columnCount() - 1;
  if (last - first < kRowByRowLimit) {
    // A few rows (a check box, a text): touch only rows whose mark differs, so that a
    // selection gesture under way in the view is left alone.
    applying_ = true;
    for (int i = first; i <= last; ++i) {
      const bool selected = rows.track(static_cast<std::size_t>(i)).selected();
      if (selected == selection_.isRowSelected(i)) continue;
      selection_.select(QItemSelection(model_.index(i, 0), model_.index(i, lastColumn)),
                        selected ? QItemSelectionModel::Select : QItemSelectionModel::Deselect);
    }
    applying_ = false;
    return;
  }
  QItemSelection wanted;
  int runStart = -1;
  for (int i = first; i <= last + 1; ++i) {
    const bool selected = i <= last && rows.track(static_cast<std::size_t>(i)).selected();
    if (selected && runStart < 0) runStart = i;
    if (!selected && runStart >= 0) {
      wanted.select(model_.index(runStart, 0), model_.index(i - 1, lastColumn));
      runStart = -1;
    }
  }
  applying_ = true;
  const bool everyRow = first == 0 && last == model_.rowCount() - 1;
  if (everyRow) {
    // Clearing first and then selecting keeps Qt from comparing the old selection with
    // the new one range by range, which with thousands of ranges takes seconds.
    selection_.clearSelection();
    selection_.select(wanted, QItemSelectionModel::Select);
  } else {
    selection_.select(QItemSelection(model_.index(first, 0), model_.index(last, lastColumn)),
                      QItemSelectionModel::Deselect);
    selection_.select(wanted, QItemSelectionModel::Select);
  }
  applying_ = false;
}

void TSelectionSync::pullSelection(const QItemSelection& selected,
                                   const QItemSelection& deselected) {
  // During an insertion, removal or reset the rows are in flux; what is left selected
  // afterwards is what the flags already say.
  if (applying_ || model_.inStructuralChange()) return;
  TDocument& rows = model_.rows();
  const int count = static_cast<int>(rows.count());
  std::vector<std::pair<int, bool>> changes;
  for (const auto& [ranges, value] : {std::pair{&deselected, false}, std::pair{&selected, true}}) {
    for (const QItemSelectionRange& range : *ranges) {
      for (int r = range.top(); r <= range.bottom() && r < count; ++r)
        changes.emplace_back(r, value);
    }
  }
  if (changes.empty()) return;
  applying_ = true;
  if (static_cast<int>(changes.size()) <= kRowByRowLimit) {
    for (const auto& [row, value] : changes) {
      rows.setMark(static_cast<std::size_t>(row), TMark::selected, value);
    }
  } else {
    std::vector<signed char> next(static_cast<std::size_t>(count), -1);
    for (const auto& [row, value] : changes) next[static_cast<std::size_t>(row)] = value ? 1 : 0;
    rows.apply(marksEdit(rows, TMark::selected, [&](std::size_t at, const TTrack& r) {
      const bool on = next[at] >= 0 ? next[at] == 1 : r.selected();
      return on ? TMarks(TMark::selected) : TMarks();
    }));
  }
  applying_ = false;
}

void TSelectionSync::pushAfterReset() {
  const int count = model_.rowCount();
  if (count > 0) pushFlags(0, count - 1);
  const auto focused = model_.rows().focusedIndex();
  applying_ = true;
  selection_.setCurrentIndex(focused ? model_.index(static_cast<int>(*focused), 0) : QModelIndex(),
                             QItemSelectionModel::NoUpdate);
  applying_ = false;
  focusFirstRowIfNone();
}

void TSelectionSync::dropLargeSelection() {
  // Qt carries a selection through a layout change with a persistent index for every selected
  // row, sorted and merged again afterwards: seconds for a selection in many pieces of a long
  // list. The flags travel with their rows in the core; the selection is made from them anew.
  if (model_.rows().selectedCount() <= static_cast<std::size_t>(kRowByRowLimit)) return;
  applying_ = true;
  selection_.clearSelection();
  applying_ = false;
  reselect_ = true;
}

void TSelectionSync::pushAfterReorder() {
  if (!reselect_) return;
  reselect_ = false;
  pushFlags(0, model_.rowCount() - 1);
}

void TSelectionSync::focusFirstRowIfNone() {
  // A list with rows always has a focused row, as the list control gives one to its first
  // item, so that the arrow keys move from there. It is not selected.
  if (model_.rowCount() == 0 || model_.rows().focusedIndex()) return;
  selection_.setCurrentIndex(model_.index(0, 0), QItemSelectionModel::NoUpdate);
}

void TSelectionSync::pullCurrent() {
  if (applying_ || model_.inStructuralChange()) return;
  const QModelIndex current = selection_.currentIndex();
  TDocument& rows = model_.rows();
  if (current.isValid() && static_cast<std::size_t>(current.row()) < rows.count()) {
    rows.setFocusedIndex(static_cast<std::size_t>(current.row()));
  } else {
    rows.setFocusedIndex(std::nullopt);
  }
}

}  // namespace tunevine
