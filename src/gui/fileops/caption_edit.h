#pragma once

#include <QObject>
#include <QPoint>
#include <QString>
#include <QTimer>
#include <cstddef>
#include <functional>
#include <string>

#include "gui/kit/playlist_model.h"
#include "gui/kit/playlist_view.h"

class QAbstractItemView;

namespace tunevine {

// The in-place edit of a row's file name in the shown view: opened by start() (the rename
// command) or by a click on the file name of the focused, selected row, ended by Enter or
// by the focus leaving it (committed) or by Esc (abandoned). Only the edited caption is
// editable, and only while its editor is open.
//
// A click opens the edit only when it stays a click: it waits for the double-click time,
// so that a double-click plays the file instead, and a press that moves further than a
// drag starts (a drag out, a rubber band, a swept selection) opens nothing.
class TCaptionEdit : public QObject {
  Q_OBJECT

 public:
  TCaptionEdit(TPlaylistView& view, TPlaylistModel& model, QObject* parent = nullptr);

  // Opens the edit of the row's caption in the shown view; false when none opened (no such
  // row, or an edit is open already).
  bool start(std::size_t row);
  bool editing() const;
  // An edit is open, or its committed text is still on its way to the rename.
  bool busy() const { return editing() || commitPending_; }
  // A committed edit is held back while this says so, and told afterwards.
  void setHoldWhile(std::function<bool()> hold) { holdWhile_ = std::move(hold); }

 signals:
  // An edit was committed with a text other than the one it started with. Told once its
  // editor has closed, and only while the row still stands for the file it stood for when
  // the edit began. The text is the name's bytes: what the user left of the old name keeps
  // its bytes (see editedNameBytes).
  void committed(std::size_t row, const std::string& newText);
  // A committed edit whose text no bytes can give beside the name's own: why (UTF-8).
  void refused(const std::string& reason);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void watch(QAbstractItemView* view);
  // The click's part: press, move, release and double-click on the shown view.
  void pressed(QAbstractItemView* view, QPoint at, Qt::KeyboardModifiers modifiers);
  void released(QAbstractItemView* view, QPoint at);
  void forgetClick();
  bool onFocusedSelectedName(QAbstractItemView* view, QPoint at, int& row) const;
  void editorClosed();
  void deliver();

  TPlaylistView& view_;
  TPlaylistModel& model_;
  std::function<bool()> holdWhile_;

  // The edit that is open.
  std::string location_;    // of the edited row when the edit began
  std::string startBytes_;  // its caption then
  QString startText_;
  // A commit waiting for its editor to close.
  bool commitPending_ = false;
  int committedRow_ = -1;
  QString committedText_;

  // A click on a name: the row pressed, where, and the wait for a second click.
  int pressedRow_ = -1;
  QPoint pressedAt_;
  int clickedRow_ = -1;
  QTimer clickWait_;
};

}  // namespace tunevine
