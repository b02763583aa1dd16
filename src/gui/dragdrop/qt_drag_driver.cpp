#include "gui/dragdrop/qt_drag_driver.h"

#include <QDrag>
#include <QList>
#include <QUrl>

#include "core/files/current_folder.h"
#include "gui/kit/playlist_view.h"
#include "platform/qt/native_text.h"

namespace tunevine {

std::unique_ptr<QMimeData> fileListMimeData(const std::vector<std::string>& names) {
  QList<QUrl> urls;
  urls.reserve(static_cast<qsizetype>(names.size()));
  for (const std::string& name : names) {
    urls.push_back(localFileUrl(absoluteFromCurrentFolder(name)));
  }
  auto data = std::make_unique<QMimeData>();
  data->setUrls(urls);
  return data;
}

std::unique_ptr<QMimeData> listRowsMimeData(const std::vector<std::string>& names) {
  std::unique_ptr<QMimeData> data = fileListMimeData(names);
  data->setData(TPlaylistView::rowsDragFormat(), QByteArray());
  return data;
}

Qt::DropAction dropActionOf(ole::TDword effect) {
  switch (effect) {
    case ole::kDROPEFFECT_COPY:
      return Qt::CopyAction;
    case ole::kDROPEFFECT_MOVE:
      return Qt::MoveAction;
    case ole::kDROPEFFECT_LINK:
      return Qt::LinkAction;
    default:
      return Qt::IgnoreAction;
  }
}

TDragLoopEnd dragLoopEndOf(Qt::DropAction performed) {
  switch (performed) {
    case Qt::CopyAction:
      return {ole::kDRAGDROP_S_DROP, ole::kDROPEFFECT_COPY};
    case Qt::MoveAction:
    case Qt::TargetMoveAction:
      return {ole::kDRAGDROP_S_DROP, ole::kDROPEFFECT_MOVE};
    case Qt::LinkAction:
      return {ole::kDRAGDROP_S_DROP, ole::kDROPEFFECT_LINK};
    default:
      return {ole::kDRAGDROP_S_CANCEL, ole::kDROPEFFECT_NONE};
  }
}

std::optional<TDragLoopEnd> TQtDragDriver::runDrag(ole::TMyDataObject& data,
                                                   ole::TMyDropSource& /*source*/,
                                                   ole::TDword allowedEffect) {
  // QDrag's loop asks nobody whether to go on, so the drop source has no say here; the
  // target gets the names as URLs, not as the data object's file-list block.
  const Qt::DropAction allowed = dropActionOf(allowedEffect);
  if (!source_ || running_ || allowed == Qt::IgnoreAction || data.Names().empty()) {
    return std::nullopt;
  }
  running_ = true;
  // The drag object is Qt's from here: it goes when its loop is done with it, or with its
  // source at the latest.
  auto* drag = new QDrag(source_.data());
  drag->setMimeData(listRowsMimeData(data.Names()).release());
  const Qt::DropAction performed = drag->exec(allowed, allowed);
  running_ = false;
  return dragLoopEndOf(performed);
}

}  // namespace tunevine
