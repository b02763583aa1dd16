#pragma once

#include <QLineEdit>
#include <QTimer>
#include <span>

#include "gui/kit/command_binding.h"
#include "gui/kit/playlist_model.h"
#include "gui/kit/playlist_view.h"

namespace tunevine {

// The filter box above the list: while it holds a text, the views show only the rows whose
// file name, artist, title or album hold it (TRowFilter). A hidden row leaves the selection,
// so that a command on the selected rows never reaches a row the user cannot see; its check
// and removed marks stay. Esc empties the box; Ctrl+K and "/" come here (Filter1Click).
class TListFilter : public QLineEdit {
  Q_OBJECT

 public:
  TListFilter(TPlaylistModel& model, TPlaylistView& view, QWidget* parent = nullptr);

  static std::span<const TCommand<TListFilter>> commands();
  void Filter1Click();

  // Applies the box's text now rather than after the typing pause.
  void applyNow();
  std::size_t shownCount() const;

 protected:
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void applyLater();
  void dropHiddenFromSelection();

  TPlaylistModel& model_;
  TPlaylistView& view_;
  QTimer typing_;
  std::size_t hiddenCount_ = 0;
  bool filtering_ = false;
};

}  // namespace tunevine
