/*
 * Shows the review as a three-column table and writes the user's edits straight back into it.
 * Views read each cell through data(), and an edit reaches the review through setData(),
 * toggleAccepted() or changeAll(). Nothing is cached, so every cell reflects the review as it
 * stands at that moment. Each of the three change paths ends with dataChanged, for the views, and
 * then decisionsChanged, for whoever counts the accepted rows. Changing the review without going
 * through them leaves the views showing old text.
 */
#include "gui/intake/relink_preview_model.h"

#include <QGuiApplication>
#include <QPalette>
#include <QStringList>

#include "platform/qt/native_text.h"

namespace tunevine {

namespace {

// The proposal must be below the row's number of proposals; nothing here checks it. Only the first
// can carry the folder prefix mark, because a proposal made from the prefix stands at index 0.
QString proposalText(const TRelinkReviewRow& row, std::size_t proposal) {
  QString text = pathToQString(row.proposals[proposal]);
  if (proposal == 0 && row.prefixProposal) text += QStringLiteral("  (folder prefix)");
  return text;
}

// The early return also guards the lookup of the chosen proposal, which needs at least one entry.
// With three proposals and chosen 1, the cell reads the second path followed by "[2 of 3]"; a
// single proposal gets no counter.
QString proposedCell(const TRelinkReviewRow& row) {
  if (row.proposals.empty()) return QStringLiteral("(no file found)");
  QString text = proposalText(row, row.chosen);
  if (row.proposals.size() > 1) {
    text += QStringLiteral("  [%1 of %2]").arg(row.chosen + 1).arg(row.proposals.size());
  }
  return text;
}

QString proposedToolTip(const TRelinkReviewRow& row) {
  if (row.proposals.empty()) return QStringLiteral("No file of this name was found.");
  QString tip = row.proposals.size() > 1
                    ? QStringLiteral("%1 files to choose from, the best first (F2 chooses).")
                          .arg(row.proposals.size())
                    : QStringLiteral("One file to take.");
  // Tells whether the search found more than the row lists. With 12 candidates, a prefix proposal
  // and 8 proposals, 13 > 8 adds the sentence; with one candidate and a prefix proposal, both
  // listed, 2 > 2 does not.
  if (row.candidateCount + (row.prefixProposal ? 1 : 0) > row.proposals.size()) {
    tip += QStringLiteral(" The search found %1 files of this name; the best are listed.")
               .arg(row.candidateCount);
  }
  return tip;
}

}  // namespace

TRelinkPreviewModel::TRelinkPreviewModel(TRelinkReview& review, QObject* parent)
    : QAbstractTableModel(parent), review_(review) {}

int TRelinkPreviewModel::rowCount(const QModelIndex& parent) const {
  // A table's cells have no children, so a valid parent must give 0, or views would take the rows
  // for a tree.
  return parent.isValid() ? 0 : static_cast<int>(review_.rows().size());
}

int TRelinkPreviewModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : kColumnCount;
}

QVariant TRelinkPreviewModel::data(const QModelIndex& index, int role) const {
  // Checked before the row number is cast to unsigned and used as a subscript, so an index past
  // the end yields an empty value.
  if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid)) {
    return {};
  }
  const TRelinkReviewRow& row = review_.rows()[static_cast<std::size_t>(index.row())];
  switch (index.column()) {
    case kRowColumn:
      if (role == Qt::DisplayRole) return static_cast<qulonglong>(row.row + 1);
      // A row without proposals returns no check state at all, which makes the view draw no check
      // box, not an unchecked one.
      if (role == Qt::CheckStateRole && !row.proposals.empty()) {
        return row.accepted ? Qt::Checked : Qt::Unchecked;
      }
      break;
    case kOldColumn:
      if (role == Qt::DisplayRole || role == Qt::ToolTipRole) return pathToQString(row.oldLocation);
      break;
    case kProposedColumn:
      if (role == Qt::DisplayRole) return proposedCell(row);
      if (role == Qt::ToolTipRole) return proposedToolTip(row);
      // Counts from 0, unlike the number in the displayed text, and is the same number setData()
      // takes back.
      if (role == Qt::EditRole) return static_cast<qulonglong>(row.chosen);
      if (role == Qt::ForegroundRole && row.proposals.empty()) {
        return QGuiApplication::palette().color(QPalette::Disabled, QPalette::Text);
      }
      // Listed in the row's own order, so a position in this list can be passed to setData() as
      // the edit value.
      if (role == kProposalsRole) {
        QStringList proposals;
        for (std::size_t i = 0; i < row.proposals.size(); ++i) proposals << proposalText(row, i);
        return proposals;
      }
      break;
    default:
      break;
  }
  return {};
}

bool TRelinkPreviewModel::setData(const QModelIndex& index, const QVariant& value, int role) {
  if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid)) {
    return false;
  }
  const auto at = static_cast<std::size_t>(index.row());
  const TRelinkReviewRow& row = review_.rows()[at];
  if (index.column() == kRowColumn && role == Qt::CheckStateRole && !row.proposals.empty()) {
    review_.accept(at, value.toInt() == Qt::Checked);
  } else if (index.column() == kProposedColumn && role == Qt::EditRole) {
    bool isNumber = false;
    const qulonglong proposal = value.toULongLong(&isNumber);
    // Also refuses a negative number, which becomes a huge unsigned one, and any number for a row
    // without proposals.
    if (!isNumber || proposal >= row.proposals.size()) return false;
    review_.choose(at, static_cast<std::size_t>(proposal));
  } else {
    return false;
  }
  rowChanged(index.row());
  return true;
}

QVariant TRelinkPreviewModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation != Qt::Horizontal || role != Qt::DisplayRole) {
    return QAbstractTableModel::headerData(section, orientation, role);
  }
  switch (section) {
    case kRowColumn:
      return QStringLiteral("Row");
    case kOldColumn:
      return QStringLiteral("Old Location");
    case kProposedColumn:
      return QStringLiteral("Proposed Location");
    default:
      return {};
  }
}

Qt::ItemFlags TRelinkPreviewModel::flags(const QModelIndex& index) const {
  if (!index.isValid()) return Qt::NoItemFlags;
  Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren;
  const TRelinkReviewRow& row = review_.rows()[static_cast<std::size_t>(index.row())];
  // These conditions must agree with data() and setData(): a check box only where there is
  // something to accept, an editor only where there is a choice.
  if (index.column() == kRowColumn && !row.proposals.empty()) flags |= Qt::ItemIsUserCheckable;
  if (index.column() == kProposedColumn && row.proposals.size() > 1) flags |= Qt::ItemIsEditable;
  return flags;
}

// The change may alter decisions but must keep the number of rows, since no reset or row insertion
// is announced. In return the views keep their selection and current row. An empty table has no
// last cell to name, so it skips dataChanged.
void TRelinkPreviewModel::changeAll(const std::function<void(TRelinkReview&)>& change) {
  change(review_);
  if (rowCount() > 0) {
    emit dataChanged(index(0, 0), index(rowCount() - 1, kColumnCount - 1));
  }
  emit decisionsChanged();
}

void TRelinkPreviewModel::toggleAccepted(int row) {
  // A view without a current row gives -1, which is ignored here.
  if (row < 0 || row >= rowCount()) return;
  const auto at = static_cast<std::size_t>(row);
  review_.accept(at, !review_.rows()[at].accepted);
  rowChanged(row);
}

void TRelinkPreviewModel::rowChanged(int row) {
  // Covers the whole row, so a check box or text that changes along with the edited cell is
  // redrawn too.
  emit dataChanged(index(row, 0), index(row, kColumnCount - 1));
  emit decisionsChanged();
}

}  // namespace tunevine
