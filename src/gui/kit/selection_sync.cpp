#include "gui/kit/selection_sync.h"

#include <QSignalBlocker>
#include <algorithm>

#include "core/document/edits.h"

namespace tunevine {

TRowMarksSelection::TRowMarksSelection(TPlaylistModel& model, QObject* parent)
    : QItemSelectionModel(&model, parent), model_(model) {
  connect(&model_, &TPlaylistModel::rowsEdited, this, [this] {
    // A command of the core (Select all, a filter's choice) ends the piece under way.
    if (!writing_) piece_.clear();
    showMarksAgain();
  });
  // Rows that arrive, leave or move end the piece: its row numbers would name other rows.
  connect(&model_, &TPlaylistModel::rowsArrived, this, &TRowMarksSelection::endPiece);
  connect(&model_, &TPlaylistModel::rowsLeft, this, &TRowMarksSelection::endPiece);
  connect(&model_, &TPlaylistModel::rowsWereReset, this, &TRowMarksSelection::endPiece);
  connect(&model_, &TPlaylistModel::rowsWereReordered, this, &TRowMarksSelection::endPiece);
  connect(this, &QItemSelectionModel::currentChanged, this, &TRowMarksSelection::showMarksAgain);
}

bool TRowMarksSelection::isMarked(int row) const {
  const TDocument& rows = model_.rows();
  return row >= 0 && static_cast<std::size_t>(row) < rows.count() &&
         rows.track(static_cast<std::size_t>(row)).selected();
}

void TRowMarksSelection::showMarksOf(int pointedRow) {
  pointedRow_ = pointedRow;
  showMarksAgain();
}

void TRowMarksSelection::showMarksAgain() {
  // While rows come, go or move, Qt moves its record itself; the rows' signal follows.
  if (model_.inStructuralChange()) return;
  QItemSelection shown;
  const int lastColumn = model_.columnCount() - 1;
  for (const int row : {pointedRow_, currentIndex().row()}) {
    if (isMarked(row)) shown.select(model_.index(row, 0), model_.index(row, lastColumn));
  }
  // Nothing changes for the views or the marks: Qt's record only catches up with them.
  const QSignalBlocker quiet(this);
  QItemSelectionModel::select(shown, QItemSelectionModel::ClearAndSelect);
}

void TRowMarksSelection::endPiece() {
  piece_.clear();
  showMarksAgain();
}

// changes: rows in order, each once. Those whose selection changes go in one edit, so that
// the views and the list's watchers hear of them once, however many rows a Shift+click
// takes in.
void TRowMarksSelection::writeMarks(const TMarkChanges& changes) {
  TDocument& rows = model_.rows();
  std::vector<TTrackIndex> places;
  std::vector<TMarks> values;
  for (const auto& [row, value] : changes) {
    if (rows.track(row).selected() == value) continue;
    places.push_back(static_cast<TTrackIndex>(row));
    values.push_back(value ? TMarks(TMark::selected) : TMarks());
  }
  if (places.empty()) return;
  writing_ = true;
  rows.apply(marksEditAt(rows, std::move(places), TMark::selected, std::move(values)));
  writing_ = false;
}

void TRowMarksSelection::select(const QModelIndex& index,
                                QItemSelectionModel::SelectionFlags command) {
  select(QItemSelection(index, index), command);
}

// The marks take the command as Qt's record would: Clear empties the selection; without
// Current the piece before is kept as it is, with Current it is undone first; then the
// command's rows are deselected, toggled or selected (in that order of precedence, as Qt
// merges them), and become the piece. Rows are selected whole.
void TRowMarksSelection::select(const QItemSelection& selection,
                                QItemSelectionModel::SelectionFlags command) {
  if (command == QItemSelectionModel::NoUpdate) return;
  TDocument& rows = model_.rows();
  TMarkChanges undo;
  if (command & QItemSelectionModel::Current) undo.swap(piece_);
  piece_.clear();
  writeMarks(undo);
  if (command & QItemSelectionModel::Clear) {
    TMarkChanges cleared;
    for (std::size_t row = 0; row < rows.count(); ++row) {
      if (rows.track(row).selected()) cleared.emplace_back(row, false);
    }
    writeMarks(cleared);
  }
  if (!(command & (QItemSelectionModel::Select | QItemSelectionModel::Deselect |
                   QItemSelectionModel::Toggle))) {
    return;
  }
  // The command's rows, once each, in order.
  std::vector<std::pair<int, int>> spans;
  for (const QItemSelectionRange& range : selection) {
    if (!range.isValid() || range.model() != &model_) continue;
    const int last = std::min(range.bottom(), static_cast<int>(rows.count()) - 1);
    if (range.top() <= last) spans.emplace_back(range.top(), last);
  }
  std::sort(spans.begin(), spans.end());
  TMarkChanges changes;
  int next = 0;
  for (auto [first, last] : spans) {
    for (int row = std::max(first, next); row <= last; ++row) {
      const bool was = rows.track(static_cast<std::size_t>(row)).selected();
      piece_.emplace_back(static_cast<std::size_t>(row), was);
      const bool now = command & QItemSelectionModel::Deselect ? false
                       : command & QItemSelectionModel::Toggle ? !was
                                                               : true;
      changes.emplace_back(static_cast<std::size_t>(row), now);
    }
    next = std::max(next, last + 1);
  }
  writeMarks(changes);
}

void TRowMarksSelection::clear() {
  piece_.clear();
  pointedRow_ = -1;
  QItemSelectionModel::select(QItemSelection(), QItemSelectionModel::Clear);
  clearCurrentIndex();
}

void TRowMarksSelection::clearSelection() {
  select(QItemSelection(), QItemSelectionModel::Clear);
}

TSelectionSync::TSelectionSync(TPlaylistModel& model, QItemSelectionModel& selection,
                               QObject* parent)
    : QObject(parent), model_(model), selection_(selection) {
  // A reset (rows deleted in one pass) keeps the focus of the rows that stay, which Qt
  // forgets.
  connect(&model_, &TPlaylistModel::rowsArrived, this, [this] {
    pullCurrent();
    focusFirstRowIfNone();
  });
  connect(&model_, &TPlaylistModel::rowsLeft, this, &TSelectionSync::pullCurrent);
  connect(&model_, &TPlaylistModel::rowsWereReset, this, &TSelectionSync::pushAfterReset);
  connect(&selection_, &QItemSelectionModel::currentChanged, this, &TSelectionSync::pullCurrent);
}

void TSelectionSync::pushAfterReset() {
  const auto focused = model_.rows().focusedIndex();
  applying_ = true;
  selection_.setCurrentIndex(focused ? model_.index(static_cast<int>(*focused), 0) : QModelIndex(),
                             QItemSelectionModel::NoUpdate);
  applying_ = false;
  focusFirstRowIfNone();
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
