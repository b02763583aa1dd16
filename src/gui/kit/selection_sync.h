#pragma once

#include <QItemSelectionModel>
#include <QObject>

#include "gui/kit/playlist_model.h"

namespace tunevine {

// Keeps the views' one selection model and the rows' Selected flags saying the same, and
// the current index the rows' focused row. A command changes the flags in the core, and
// the selection follows; the user changes the selection, and the flags follow.
class TSelectionSync : public QObject {
  Q_OBJECT

 public:
  TSelectionSync(TPlaylistModel& model, QItemSelectionModel& selection, QObject* parent = nullptr);

 private:
  void pushFlags(int first, int last);
  void pullSelection(const QItemSelection& selected, const QItemSelection& deselected);
  void pullCurrent();
  void pushAfterReset();
  void focusFirstRowIfNone();
  void dropLargeSelection();
  void pushAfterReorder();

  TPlaylistModel& model_;
  QItemSelectionModel& selection_;
  bool applying_ = false;
  bool reselect_ = false;  // the selection was dropped before a reorder
};

}  // namespace tunevine
