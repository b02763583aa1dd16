#pragma once

#include <QItemSelectionModel>
#include <QObject>
#include <cstddef>
#include <utility>
#include <vector>

#include "gui/kit/playlist_model.h"

namespace tunevine {

// The views' one selection model, whose selection is the rows' Selected flags. Qt keeps a
// selection as ranges that each paint, each sort and each change looks through from end to
// end, and each range holds two persistent indexes the model moves on every change: a long
// list selected in many pieces (every seventh row of a million) took seconds for each sort
// and each repaint. Here the views' selection commands (the mouse, the keys) change the
// marks, the views paint the marks, and Qt's own record holds only the rows a view looks up
// in it on its own while it takes the mouse (the row under the pointer and the current row),
// kept saying what their marks say.
class TRowMarksSelection : public QItemSelectionModel {
  Q_OBJECT

 public:
  explicit TRowMarksSelection(TPlaylistModel& model, QObject* parent = nullptr);

  bool isMarked(int row) const;
  // The row under the pointer, before a view takes a press or a release there (-1: none).
  void showMarksOf(int pointedRow);

  void select(const QModelIndex& index, QItemSelectionModel::SelectionFlags command) override;
  void select(const QItemSelection& selection,
              QItemSelectionModel::SelectionFlags command) override;
  // Empties Qt's record and the current index; the marks stay. Qt's reset() calls it when the
  // model is reset, and a reset keeps the marks of the rows that stay.
  void clear() override;
  // Deselects every row. Qt's own looks at its record alone, and would leave the marks of
  // the other rows as they are.
  void clearSelection();

 private:
  using TMarkChanges = std::vector<std::pair<std::size_t, bool>>;
  void writeMarks(const TMarkChanges& changes);
  void showMarksAgain();
  void endPiece();

  TPlaylistModel& model_;
  // The rows of the last command with their marks from before it: a command with the Current
  // flag (Shift+click, Shift+arrow) replaces that piece, as in Qt's own. Another command, or
  // any change of the rows, ends it.
  TMarkChanges piece_;
  bool writing_ = false;
  int pointedRow_ = -1;
};

// Keeps the views' current index and the rows' focused row saying the same: the user moves
// the current index, and the focus follows; rows arrive, leave or are reset, and the current
// index follows the focus.
class TSelectionSync : public QObject {
  Q_OBJECT

 public:
  TSelectionSync(TPlaylistModel& model, QItemSelectionModel& selection, QObject* parent = nullptr);

 private:
  void pullCurrent();
  void pushAfterReset();
  void focusFirstRowIfNone();

  TPlaylistModel& model_;
  QItemSelectionModel& selection_;
  bool applying_ = false;
};

}  // namespace tunevine
