#pragma once

#include <QItemSelectionModel>
#include <QLabel>
#include <QTimer>

#include "core/document/list_summary.h"
#include "gui/kit/playlist_model.h"

namespace tunevine {

// The status bar's permanent text: the rows, the selected, removed and missing ones and the
// known length ("1,204 rows, 12 selected, 3 missing - 81:23:10"). Any number of changes in a
// row (a million rows selected one signal at a time, a long job's batches) makes one count
// when the window next has time, so the count never costs more than one pass over the rows
// for each burst of changes.
class TStatusCounts : public QLabel {
  Q_OBJECT

 public:
  TStatusCounts(TPlaylistModel& model, QItemSelectionModel& selection, QWidget* parent = nullptr);

  // Counts now if a count is due; what the text shows afterwards.
  const TListSummary& summary();

 private:
  void countLater();
  void countNow();

  TPlaylistModel& model_;
  QTimer due_;
  TListSummary summary_;
};

}  // namespace tunevine
