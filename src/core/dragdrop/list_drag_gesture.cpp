/*
 * Turns mouse moves over the list into a file drag. ListView1MouseMove waits until the pointer is
 * far enough from the mouse-down point, then dragSelectedRows refills the source, runs the drag
 * and marks the selected rows after a drop.
 */
#include "core/dragdrop/list_drag_gesture.h"

#include <cstdlib>

#include "core/app/playlist_row.h"

namespace tunevine {

std::optional<std::uint8_t> TListDragGesture::ListView1MouseMove(bool leftButtonDown, int X,
                                                                 int Y) {
  if (!leftButtonDown) return std::nullopt;
  if (state_.MouseDownX == -1) return std::nullopt;
  // Reaching the distance on either axis is enough to go on.
  if (std::abs(state_.MouseDownX - X) < kDragStartDistance &&
      std::abs(state_.MouseDownY - Y) < kDragStartDistance) {
    return std::nullopt;
  }
  // The mouse-down point stays, so the next move tests again.
  if (rows_.SelectedCount() == 0) return std::nullopt;
  // Cleared before the drag runs, so moves arriving meanwhile stop at the -1 test.
  state_.MouseDownX = -1;
  return dragSelectedRows();
}

std::uint8_t TListDragGesture::dragSelectedRows() {
  source_.ClearFiles();
  for (const TPlaylistRow& row : rows_.All()) {
    if (row.Selected) source_.AddFileName(row.Location());
  }

  // Whatever becomes of the drag, the list takes drops again and the window comes back.
  struct TAfterDrag {
    IDragGestureWindow& window;
    bool dropRoadBack = false;
    ~TAfterDrag() {
      // Skipped once the normal path has restored the road, so it is not restored twice.
      if (!dropRoadBack) window.restoreDropRoad();
      window.setMainWindowEnabled(true);
    }
  } after{window_};

  window_.suspendDropRoad();
  window_.setMainWindowEnabled(false);
  const std::uint8_t result = source_.Execute();
  window_.restoreDropRoad();
  after.dropRoadBack = true;
  if (result == TDragFilesSrc::kDropped) {
    rows_.EditAll([](TPlaylistRow& row) {
      if (row.Selected) row.ImageIndex = rsCopied;
    });
  }
  return result;
}

}  // namespace tunevine
