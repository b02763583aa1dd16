#pragma once

#include <QAbstractTableModel>
#include <vector>

#include "core/rename/rename_plan.h"

namespace tunevine {

// The preview's rows: old name, new name (with the folders the pattern makes) and status.
class TRenamePreviewModel : public QAbstractTableModel {
  Q_OBJECT

 public:
  using QAbstractTableModel::QAbstractTableModel;

  void setPlan(std::vector<TPlannedRename> plan);
  const std::vector<TPlannedRename>& plan() const { return plan_; }

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  QVariant headerData(int section, Qt::Orientation orientation,
                      int role = Qt::DisplayRole) const override;

 private:
  std::vector<TPlannedRename> plan_;
};

}  // namespace tunevine
