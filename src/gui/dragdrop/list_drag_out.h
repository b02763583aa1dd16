#pragma once

#include <QPoint>
#include <QWidget>
#include <cstddef>
#include <functional>
#include <optional>

#include "core/document/document.h"
#include "core/dragdrop/drag_driver.h"
#include "core/dragdrop/drag_files_src.h"
#include "core/dragdrop/list_drag_gesture.h"
#include "gui/kit/command_context.h"
#include "gui/kit/disabled_window.h"
#include "gui/kit/playlist_view.h"

namespace tunevine {

// How the main window takes dropped files on its list and stops taking them: the same
// two steps as at its creation and destruction.
struct TDropRoadSwitch {
  std::function<void()> install;
  std::function<void()> remove;
};

// Dragging the selected rows' files out of the list: the main window's drag source
// DragFilesSrc1 (copies, files not verified, no OnDropping) run through the platform's drag
// loop, and the gesture on the list's mouse moves that starts it. The same drag let go over
// the list itself moves the rows to where it was let go: one step, "Move rows".
class TListDragOut final : private IDragGestureWindow {
 public:
  TListDragOut(const TCommandContext& context, TDropRoadSwitch dropRoad);

  // A mouse move over the list with these buttons held, at a point of its client area.
  void ListView1MouseMove(Qt::MouseButtons buttons, QPoint point);

  TDragFilesSrc DragFilesSrc1;

 private:
  void suspendDropRoad() override;
  void restoreDropRoad() override;
  void setMainWindowEnabled(bool enabled) override;
  std::optional<std::size_t> ownListDropPlace() const override { return droppedAt_; }

  THistory& history_;
  QWidget& mainWindow_;
  TPlaylistView& listView_;
  TDropRoadSwitch dropRoad_;
  TListDragGesture gesture_;
  // The main window while the drag runs: disabled but for the list, which may take the rows
  // back; its keyboard focus given back after.
  std::optional<TDisabledWindow> disabledDuringDrag_;
  // Where the rows of the drag that runs were dropped on their own list.
  std::optional<std::size_t> droppedAt_;
};

}  // namespace tunevine
