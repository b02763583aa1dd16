/*
 * Keeps a label's text in step with the list's rows and selection, with one count for a burst of
 * changes. Signals from the model and the selection start a one-shot timer, and its timeout
 * recounts the rows. A caller that needs the figures sooner asks for the summary, which brings a
 * due count forward.
 */
#include "gui/app/status_counts.h"

namespace tunevine {

TStatusCounts::TStatusCounts(TPlaylistModel& model, QItemSelectionModel& selection, QWidget* parent)
    : QLabel(parent), model_(model) {
  setObjectName(QStringLiteral("StatusCounts"));
  due_.setSingleShot(true);
  // A short wait gathers the batches of a long job and the signals of one selection sweep.
  due_.setInterval(50);
  connect(&due_, &QTimer::timeout, this, &TStatusCounts::countNow);
  connect(&model, &TPlaylistModel::rowsEdited, this, &TStatusCounts::countLater);
  connect(&model, &TPlaylistModel::rowsArrived, this, &TStatusCounts::countLater);
  connect(&model, &TPlaylistModel::rowsLeft, this, &TStatusCounts::countLater);
  connect(&model, &TPlaylistModel::rowsWereReset, this, &TStatusCounts::countLater);
  connect(&model, &QAbstractItemModel::modelReset, this, &TStatusCounts::countLater);
  connect(&model, &QAbstractItemModel::dataChanged, this, &TStatusCounts::countLater);
  connect(&selection, &QItemSelectionModel::selectionChanged, this, &TStatusCounts::countLater);
  countNow();
}

void TStatusCounts::countLater() {
  // A running timer is not restarted, so a steady stream of changes cannot put the count off:
  // changes at 0, 20 and 40 ms share the count due at 50 ms.
  if (!due_.isActive()) due_.start();
}

const TListSummary& TStatusCounts::summary() {
  if (due_.isActive()) countNow();
  return summary_;
}

void TStatusCounts::countNow() {
  // The active timer is the mark of a stale summary; stopping it when summary() counts early saves
  // a second count.
  due_.stop();
  summary_ = summarizeRows(model_.rows().tracks());
  setText(QString::fromStdString(summaryText(summary_)));
}

}  // namespace tunevine
