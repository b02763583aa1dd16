/*
 * Feeds a rename plan to a Qt table view as three read-only columns. A caller hands over a whole
 * plan, which replaces the stored one inside a model reset, and the view then asks for counts,
 * headers and cells. Cell text is worked out from the stored plan on each request, so the plan is
 * the one state to keep right.
 */
#include "gui/rename/rename_preview_model.h"

#include "core/rename/rename_paths.h"
#include "platform/qt/native_text.h"

namespace tunevine {

namespace {

// The new name below the file's own folder, with the folders the pattern makes.
std::string_view newNameOf(const TPlannedRename& planned) {
  const std::string_view folder = folderPartOf(planned.from);
  // From "/m/a.mp3" to "/m/X/b.mp3" shows "X/b.mp3": the + 1 drops the separator, and the size
  // test keeps substr within the string.
  if (planned.to.size() > folder.size() && planned.to.compare(0, folder.size(), folder) == 0)
    return std::string_view(planned.to).substr(folder.size() + 1);
  return planned.to;
}

}  // namespace

void TRenamePreviewModel::setPlan(std::vector<TPlannedRename> plan) {
  beginResetModel();
  plan_ = std::move(plan);
  endResetModel();
}

int TRenamePreviewModel::rowCount(const QModelIndex& parent) const {
  // A table's cells have no children, so a valid parent has no rows.
  return parent.isValid() ? 0 : static_cast<int>(plan_.size());
}

int TRenamePreviewModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : 3;
}

QVariant TRenamePreviewModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.row() >= rowCount()) return {};
  const TPlannedRename& planned = plan_[static_cast<std::size_t>(index.row())];
  // Tooltips give the full path, so this role is answered before the others are turned away.
  if (role == Qt::ToolTipRole) return displayText(index.column() == 0 ? planned.from : planned.to);
  if (role != Qt::DisplayRole) return {};
  switch (index.column()) {
    case 0:
      return displayText(namePartOf(planned.from));
    case 1:
      return planned.status == TRenameStatus::missing ? QString() : displayText(newNameOf(planned));
    case 2:
      return displayText(renameStatusName(planned.status));
    default:
      return {};
  }
}

QVariant TRenamePreviewModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation != Qt::Horizontal || role != Qt::DisplayRole) return {};
  switch (section) {
    case 0:
      return QStringLiteral("Old name");
    case 1:
      return QStringLiteral("New name");
    case 2:
      return QStringLiteral("Status");
    default:
      return {};
  }
}

}  // namespace tunevine
