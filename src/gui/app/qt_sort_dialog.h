#pragma once

#include <QDialog>
#include <QPointer>
#include <array>

#include "gui/app/sort_dialog.h"

class QComboBox;
class QDialogButtonBox;

namespace tunevine {

// "Sort list": up to three keys, each a column (the file name, the nine columns or the
// status) with its direction; the second and third may be "(none)", and the third waits for
// the second.
class TSortDialog : public QDialog {
  Q_OBJECT

 public:
  TSortDialog(std::span<const TSortKey> shown, QWidget* parent = nullptr);

  // The keys the dialog shows now, the first deciding first.
  std::vector<TSortKey> keys() const;

  QComboBox* columnBox(std::size_t key) const { return keyRows_.at(key).column; }
  QComboBox* directionBox(std::size_t key) const { return keyRows_.at(key).direction; }

 private:
  struct TKeyRow {
    QComboBox* column = nullptr;
    QComboBox* direction = nullptr;
  };
  void showKey(std::size_t key, const TSortKey* shown);
  void enableFollowingKeys();
  std::optional<TSortKey> keyOf(const TKeyRow& row) const;

  std::array<TKeyRow, kMaxSortKeys> keyRows_;
  QDialogButtonBox* buttons_ = nullptr;
};

// The dialog shown modally over the owner window.
class TQtSortDialog : public ISortDialog {
 public:
  void setOwner(QWidget* owner) { owner_ = owner; }
  std::optional<std::vector<TSortKey>> chooseSortKeys(std::span<const TSortKey> shown) override;

 private:
  QPointer<QWidget> owner_;
};

}  // namespace tunevine
