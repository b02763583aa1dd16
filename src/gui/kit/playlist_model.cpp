/*
 * Presents the document's rows as a Qt table and turns the document's observer calls into the
 * notices Qt expects. Cells are read from the document at each request, so no copy of the rows is
 * held here. A structural change arrives as a pair of calls, before and after, with
 * structuralChange_ set between them; the model's own signal follows once Qt's notice is finished
 * and the flag is cleared.
 */
#include "gui/kit/playlist_model.h"

#include <QColor>
#include <QGuiApplication>
#include <QPalette>

#include "core/document/track_field.h"
#include "platform/qt/native_text.h"

namespace tunevine {

namespace {

constexpr int kColumnCount = static_cast<int>(kFieldCount);

// A cell shows at most this many bytes of a field. Qt lays out a cell's whole text to elide
// it, on every paint, so a field of half a million characters (a broken list's title) made
// each repaint take most of a second. 1,024 characters fill more than the widest screen
// at any readable size, and are four times a usual path, so nothing that fits is cut.
constexpr std::size_t kShownBytes = 1024;

QString shownText(std::string_view field) {
  if (field.size() <= kShownBytes) return displayText(field);
  // Reading field[cut] is in range because the field is longer than the limit. In UTF-8, a
  // three-byte character at bytes 1022 to 1024 moves the cut from 1024 to 1022, its first byte,
  // and so drops out whole. Three steps back suffice, since a character has at most three
  // continuation bytes.
  std::size_t cut = kShownBytes;
  // Cut before a character, not inside the bytes of one.
  for (int back = 0; back < 3 && (static_cast<unsigned char>(field[cut]) & 0xC0) == 0x80; ++back) {
    --cut;
  }
  return displayText(field.substr(0, cut)) + QChar(0x2026);
}

}  // namespace

TPlaylistModel::TPlaylistModel(TDocument& rows, QObject* parent)
    : QAbstractTableModel(parent), rows_(rows) {
  // The document holds this pointer until the destructor clears it, so the document must outlive
  // the model.
  rows_.setObserver(this);
}

TPlaylistModel::~TPlaylistModel() {
  rows_.setObserver(nullptr);
}

int TPlaylistModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(rows_.count());
}

int TPlaylistModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : kColumnCount;
}

QVariant TPlaylistModel::data(const QModelIndex& index, int role) const {
  // An index of another model, or one past the present rows, gives an empty value before its row
  // number reaches the document.
  if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid)) {
    return {};
  }
  const TTrack& row = rows_.track(static_cast<std::size_t>(index.row()));
  const int column = index.column();
  switch (role) {
    case Qt::DisplayRole:
      if (const std::optional<TField> field = fieldOfColumn(column)) {
        return shownText(row.field(*field));
      }
      break;
    case Qt::EditRole:
      // The whole name, as shown, for the in-place edit.
      if (column == 0) return displayText(row.fileName());
      break;
    case Qt::DecorationRole:
      if (column == 0) return images_.icon(row.status(), row.removed());
      break;
    case Qt::CheckStateRole:
      if (column == 0) return row.checked() ? Qt::Checked : Qt::Unchecked;
      break;
    case Qt::ForegroundRole:
      if (row.removed())
        return QGuiApplication::palette().color(QPalette::Disabled, QPalette::Text);
      break;
    default:
      break;
  }
  return {};
}

bool TPlaylistModel::setData(const QModelIndex& index, const QVariant& value, int role) {
  if (role == Qt::EditRole) {
    if (!(flags(index) & Qt::ItemIsEditable)) return false;
    // The model stores nothing itself: the text goes out with the signal, and true means only that
    // it was passed on.
    emit captionEdited(index.row(), value.toString());
    return true;
  }
  if (role != Qt::CheckStateRole || index.column() != 0 ||
      !checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid)) {
    return false;
  }
  // Only the full check counts; a partly checked value clears the mark.
  const bool checked = value.toInt() == Qt::Checked;
  rows_.setMark(static_cast<std::size_t>(index.row()), TMark::checked, checked);
  return true;
}

QVariant TPlaylistModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation == Qt::Horizontal && role == Qt::DisplayRole) {
    if (const std::optional<TField> field = fieldOfColumn(section)) {
      const std::string_view caption = fieldCaption(*field);
      return QString::fromLatin1(caption.data(), static_cast<qsizetype>(caption.size()));
    }
  }
  return QAbstractTableModel::headerData(section, orientation, role);
}

Qt::ItemFlags TPlaylistModel::flags(const QModelIndex& index) const {
  if (!index.isValid()) return Qt::NoItemFlags;
  Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren;
  if (index.column() == 0) flags |= Qt::ItemIsUserCheckable;
  // With editableCaption_ empty no row matches, so at most one row's first cell can be edited at a
  // time.
  if (index.column() == 0 && index.row() == editableCaption_) flags |= Qt::ItemIsEditable;
  return flags;
}

// Runs a change of many steps as a single reset: while inOneReset_ is set, the observer calls
// return at once, and the views reread everything at the end.
void TPlaylistModel::changeInOneReset(const std::function<void()>& change) {
  // Must come before the flag is set, or it would return early and the reset would never begin.
  rowsAboutToBeReset();
  inOneReset_ = true;
  struct TEnd {
    TPlaylistModel& model;
    // A destructor does this so that the reset also ends when the change throws. The flag is
    // cleared first, since rowsReset does nothing while it is set.
    ~TEnd() {
      model.inOneReset_ = false;
      model.rowsReset();
    }
  } end{*this};
  change();
}

void TPlaylistModel::rowsAboutToBeInserted(std::size_t first, std::size_t last) {
  if (inOneReset_) return;
  structuralChange_ = true;
  // Kept because rowsInserted is given no range, yet has to name it in its signal.
  insertedFirst_ = static_cast<int>(first);
  insertedLast_ = static_cast<int>(last);
  beginInsertRows(QModelIndex(), insertedFirst_, insertedLast_);
}

void TPlaylistModel::rowsInserted() {
  if (inOneReset_) return;
  endInsertRows();
  structuralChange_ = false;
  emit rowsArrived(insertedFirst_, insertedLast_);
}

void TPlaylistModel::rowsAboutToBeRemoved(std::size_t first, std::size_t last) {
  if (inOneReset_) return;
  structuralChange_ = true;
  // The edited row may go or move: its edit ends with nothing committed.
  editableCaption_.reset();
  beginRemoveRows(QModelIndex(), static_cast<int>(first), static_cast<int>(last));
}

void TPlaylistModel::rowsRemoved() {
  if (inOneReset_) return;
  endRemoveRows();
  structuralChange_ = false;
  emit rowsLeft();
}

void TPlaylistModel::rowsAboutToBeReset() {
  if (inOneReset_) return;
  structuralChange_ = true;
  editableCaption_.reset();
  beginResetModel();
}

void TPlaylistModel::rowsReset() {
  if (inOneReset_) return;
  endResetModel();
  structuralChange_ = false;
  emit rowsWereReset();
}

void TPlaylistModel::rowsAboutToBeReordered() {
  if (inOneReset_) return;
  structuralChange_ = true;
  emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
}

// Moves the persistent indexes, which views use for such things as the selection, along with their
// rows. With newIndexOfOld {2, 0, 1}, an index on row 0 goes to row 2 and one on row 1 goes to row
// 0; columns stay. This has to happen before layoutChanged, when views take up the new order.
void TPlaylistModel::rowsReordered(std::span<const std::uint32_t> newIndexOfOld) {
  if (inOneReset_) return;
  const QModelIndexList before = persistentIndexList();
  QModelIndexList after;
  after.reserve(before.size());
  for (const QModelIndex& old : before) {
    const auto row = static_cast<int>(newIndexOfOld[static_cast<std::size_t>(old.row())]);
    after.append(index(row, old.column()));
  }
  changePersistentIndexList(before, after);
  emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
  structuralChange_ = false;
  emit rowsWereReordered();
}

void TPlaylistModel::rowsChanged(std::size_t first, std::size_t last) {
  if (inOneReset_) return;
  // Both ends are inclusive, and the range spans all columns, whichever field changed.
  emit dataChanged(index(static_cast<int>(first), 0),
                   index(static_cast<int>(last), kColumnCount - 1));
  emit rowsEdited(static_cast<int>(first), static_cast<int>(last));
}

}  // namespace tunevine
