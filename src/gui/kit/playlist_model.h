#pragma once

#include <QAbstractTableModel>
#include <array>
#include <functional>
#include <optional>

#include "core/document/document.h"
#include "core/document/document_observer.h"
#include "gui/kit/status_images.h"

namespace tunevine {

// The report view's widths of the columns, in pixels, in the fields' order.
inline constexpr std::array<int, kFieldCount> kColumnWidths = {200, 50, 150, 150, 40,
                                                               100, 40, 100, 80,  400};

// The rows as Qt sees them: a thin table over TDocument, which stays the only copy.
// Every change of the rows reaches the views through the observer calls, so the model
// never holds a row of its own. Column n shows the field fieldOfColumn(n); column 0, the file
// name, also carries the status picture and the check box.
class TPlaylistModel : public QAbstractTableModel, private IDocumentObserver {
  Q_OBJECT

 public:
  TPlaylistModel(TDocument& rows, QObject* parent = nullptr);
  ~TPlaylistModel() override;

  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  int columnCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  bool setData(const QModelIndex& index, const QVariant& value, int role) override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;

  TDocument& rows() { return rows_; }
  // Runs a change of many rows (the refresh: file tests, deletions and new statuses in a
  // few passes) as one reset: the views hear of it once, whatever it does on the way.
  void changeInOneReset(const std::function<void()>& change);
  // The one cell that takes an in-place edit: the caption of this row, while its edit is
  // open (nullopt: none). No other cell is ever editable. A committed text is not written
  // to the row: it is told through captionEdited, and the rename changes the row.
  void setEditableCaption(std::optional<int> row) { editableCaption_ = row; }
  std::optional<int> editableCaption() const { return editableCaption_; }
  // True between the announcement of an insertion, removal, reset or reorder and its end.
  bool inStructuralChange() const { return structuralChange_; }

 signals:
  // The text committed by the in-place edit of the row's caption.
  void captionEdited(int row, const QString& text);
  // The marks or texts of rows first to last changed in the core.
  void rowsEdited(int first, int last);
  // An insertion (of rows first to last), a removal or a reset has ended, and the views
  // know of it.
  void rowsArrived(int first, int last);
  void rowsLeft();
  void rowsWereReset();
  // The rows have changed places (a sort): sent after the layout change has ended.
  void rowsWereReordered();

 private:
  void rowsAboutToBeInserted(std::size_t first, std::size_t last) override;
  void rowsInserted() override;
  void rowsAboutToBeRemoved(std::size_t first, std::size_t last) override;
  void rowsRemoved() override;
  void rowsAboutToBeReset() override;
  void rowsReset() override;
  void rowsChanged(std::size_t first, std::size_t last) override;
  // A reorder is one layout change: every persistent index (the selection, the current
  // row, an open editor) moves to its row's new place, and no row signal is sent.
  void rowsAboutToBeReordered() override;
  void rowsReordered(std::span<const std::uint32_t> newIndexOfOld) override;

  TDocument& rows_;
  TStatusImages images_;
  bool structuralChange_ = false;
  bool inOneReset_ = false;  // the rows' own announcements are covered by the reset
  std::optional<int> editableCaption_;
  int insertedFirst_ = 0;
  int insertedLast_ = -1;
};

}  // namespace tunevine
