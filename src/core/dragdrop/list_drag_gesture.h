#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>

#include "core/document/document.h"
#include "core/dragdrop/drag_files_src.h"

namespace tunevine {

// What the drag gesture asks of the main window around a drag.
class IDragGestureWindow {
 public:
  virtual ~IDragGestureWindow() = default;
  // The list takes no dropped files from now on, so the dragged files cannot land on it; it
  // takes only the dragged rows themselves, at a place of its own (ownListDropPlace).
  virtual void suspendDropRoad() = 0;
  // The list takes dropped files again, set up exactly as when the window was created.
  virtual void restoreDropRoad() = 0;
  // Off while the drag runs: the main window takes no input, but for the list, which may
  // take the dragged rows back.
  virtual void setMainWindowEnabled(bool enabled) = 0;
  // After the drag: the place before which the dragged rows were dropped on their own list
  // (count() for its end), or nullopt when they landed elsewhere or nowhere.
  virtual std::optional<std::size_t> ownListDropPlace() const = 0;
};

// Where a mouse button last went down on the list, in its client pixels. MouseDownX is -1
// while no drag gesture is armed: a drag disarms it, and only a new mouse-down arms it again.
struct TMouseDownPoint {
  int MouseDownX = 0;
  int MouseDownY = 0;
};

// How far, in the list's client pixels and on either axis, the pointer must move from the
// mouse-down point with the left button held before the selected rows are dragged.
inline constexpr int kDragStartDistance = 20;

// The gesture that drags the selected rows' files out of the list as copies: a press of
// the left button in the list, then a move of kDragStartDistance pixels or more. The list
// takes no dropped files and the rest of the main window is disabled while the drag runs; when the
// target reports the copy, every selected row becomes rsCopied. Dropped on their own list,
// the rows move to the place they were dropped at instead, and nothing is copied.
class TListDragGesture {
 public:
  TListDragGesture(TDocument& rows, TMouseDownPoint& mouseDown, TDragFilesSrc& source,
                   IDragGestureWindow& window)
      : rows_(rows), mouseDown_(mouseDown), source_(source), window_(window) {}

  // One mouse move over the list, at (X, Y) in its client pixels. Returns the drag's result
  // (TDragFilesSrc::Execute) when this move began one; only a new mouse-down arms the next.
  std::optional<std::uint8_t> ListView1MouseMove(bool leftButtonDown, int X, int Y);

 private:
  std::uint8_t dragSelectedRows();

  TDocument& rows_;
  TMouseDownPoint& mouseDown_;
  TDragFilesSrc& source_;
  IDragGestureWindow& window_;
};

}  // namespace tunevine
