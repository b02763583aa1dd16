#pragma once

#include <QMimeData>
#include <QObject>
#include <QPointer>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/dragdrop/drag_driver.h"

namespace tunevine {

// The desktop's drag loop: QDrag, offering the names as local-file URLs (text/uri-list,
// which file managers, desktops and other programs take) with one allowed action, and the
// mark of a drag of the list's rows beside them (listRowsMimeData).
class TQtDragDriver final : public IDragDriver {
 public:
  // The object the drag comes from (the list); without one no drag starts.
  void setSource(QObject* source) { source_ = source; }

  std::optional<TDragLoopEnd> runDrag(ole::TMyDataObject& data, ole::TMyDropSource& source,
                                      ole::TDword allowedEffect) override;

 private:
  QPointer<QObject> source_;
  bool running_ = false;
};

// The data a drag of these files offers: their file: URLs, relative names taken from the
// current folder as the file-exists test takes them.
std::unique_ptr<QMimeData> fileListMimeData(const std::vector<std::string>& names);

// What a drag of the list's rows offers: their files' URLs, and the list's own format
// (TPlaylistView::rowsDragFormat), by which the list tells the drag dropped back on it.
// Other programs know only the URLs.
std::unique_ptr<QMimeData> listRowsMimeData(const std::vector<std::string>& names);

// The Qt action standing for a drop effect (copy, move, link), or no action.
Qt::DropAction dropActionOf(ole::TDword effect);

// How the loop ended, from the action QDrag::exec reports the target performed: no action
// (cancelled, refused, dropped where nothing takes files) ends as a cancel; any action as a
// drop with that action's effect, which counts as done only when it is the allowed one.
TDragLoopEnd dragLoopEndOf(Qt::DropAction performed);

}  // namespace tunevine
