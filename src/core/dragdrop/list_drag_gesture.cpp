#include "core/dragdrop/list_drag_gesture.h"

#include <cstdlib>

#include "core/document/arrange.h"
#include "core/document/track.h"

namespace tunevine {

std::optional<std::uint8_t> TListDragGesture::ListView1MouseMove(bool leftButtonDown, int X,
                                                                 int Y) {
  if (!leftButtonDown) return std::nullopt;
  if (mouseDown_.MouseDownX == -1) return std::nullopt;
  if (std::abs(mouseDown_.MouseDownX - X) < kDragStartDistance &&
      std::abs(mouseDown_.MouseDownY - Y) < kDragStartDistance) {
    return std::nullopt;
  }
  // The mouse-down point stays, so the next move tests again.
  if (rows_.selectedCount() == 0) return std::nullopt;
  mouseDown_.MouseDownX = -1;
  return dragSelectedRows();
}

std::uint8_t TListDragGesture::dragSelectedRows() {
  source_.ClearFiles();
  for (const TTrack& row : rows_.tracks()) {
    if (row.selected()) source_.AddFileName(row.location());
  }

  // Whatever becomes of the drag, the list takes drops again and the window comes back.
  struct TAfterDrag {
    IDragGestureWindow& window;
    bool dropRoadBack = false;
    ~TAfterDrag() {
      if (!dropRoadBack) window.restoreDropRoad();
      window.setMainWindowEnabled(true);
    }
  } after{window_};

  window_.suspendDropRoad();
  window_.setMainWindowEnabled(false);
  const std::uint8_t result = source_.Execute();
  window_.restoreDropRoad();
  after.dropRoadBack = true;
  if (const std::optional<std::size_t> place = window_.ownListDropPlace()) {
    // Whatever the platform made of a drop that no file manager saw, no file was copied.
    moveSelectedTracksTo(rows_, *place);
    return result;
  }
  if (result == TDragFilesSrc::kDropped) {
    rows_.apply(statusEdit(rows_, [](std::size_t, const TTrack& row) {
      return row.selected() ? rsCopied : row.status();
    }));
  }
  return result;
}

}  // namespace tunevine
