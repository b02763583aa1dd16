#pragma once

#include <QAbstractTableModel>
#include <functional>

#include "core/intake/relink_review.h"

namespace tunevine {

// The rows of the list fix tool's preview as a table over the review, which stays the only
// copy of the user's decisions: the list's row number with the check box that accepts the
// row, the old Location, and the proposed Location, which a row with several proposals lets
// the user choose (the edit role is the chosen proposal's number).
class TRelinkPreviewModel : public QAbstractTableModel {
  Q_OBJECT

 public:
  enum TColumn { kRowColumn, kOldColumn, kProposedColumn, kColumnCount };
  // The proposals of a row, as the choice lists them (a QStringList).
  static constexpr int kProposalsRole = Qt::UserRole + 1;

  explicit TRelinkPreviewModel(TRelinkReview& review, QObject* parent = nullptr);

  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  int columnCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  bool setData(const QModelIndex& index, const QVariant& value, int role) override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;

  TRelinkReview& review() { return review_; }
  // Changes the review as a whole (a prefix replaced, every row accepted) and tells the views.
  void changeAll(const std::function<void(TRelinkReview&)>& change);
  // Accepts the row if it is not accepted, and the other way round.
  void toggleAccepted(int row);

 signals:
  // The number of accepted rows may have changed.
  void decisionsChanged();

 private:
  void rowChanged(int row);

  TRelinkReview& review_;
};

}  // namespace tunevine
