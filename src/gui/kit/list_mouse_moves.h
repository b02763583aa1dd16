#pragma once

#include <QAbstractItemView>
#include <QObject>
#include <QPoint>

namespace tunevine {

// Sorts the mouse moves over the views' client areas into the list's and the views' own.
// After a left press on a row, the moves with the left button held are the list's (its
// drag gesture) and the view does not get them: it would sweep a selection over the rows
// passed and change what the drag carries. After a left press on no row they are the
// view's rubber-band selection, which the list does not hear of, as a list control keeps
// the mouse to itself while it draws one. Every other move goes to both.
class TListMouseMoves : public QObject {
  Q_OBJECT

 public:
  using QObject::QObject;

  void watch(QAbstractItemView* view);

 signals:
  void mouseMove(Qt::MouseButtons buttons, QPoint point);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  enum class TLeftPress { none, onRow, onNoRow };
  TLeftPress leftPress_ = TLeftPress::none;
};

}  // namespace tunevine
