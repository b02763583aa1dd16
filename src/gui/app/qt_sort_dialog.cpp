/*
 * Asks the user for up to kMaxSortKeys sort keys, each a column and a direction. The boxes
 * themselves hold the state: showKey fills them from the current keys, enableFollowingKeys greys
 * out those that cannot count yet, and keys() reads them back. A key counts only while every key
 * before it has a column.
 */
#include "gui/app/qt_sort_dialog.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace tunevine {

namespace {

// Stored as the item data of "(none)", so it must differ from every TSortColumn value.
constexpr int kNoColumn = -1;

QString latin1(std::string_view text) {
  return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
}

// The columns in the order of the list's headers, the status after them.
QComboBox* makeColumnBox(bool withNone, QWidget* parent) {
  auto* box = new QComboBox(parent);
  if (withNone) box->addItem(QStringLiteral("(none)"), kNoColumn);
  for (const TSortColumnInfo& info : kSortColumns) {
    if (info.column != TSortColumn::status) {
      box->addItem(latin1(info.caption), static_cast<int>(info.column));
    }
  }
  box->addItem(latin1(sortColumnInfo(TSortColumn::status).caption),
               static_cast<int>(TSortColumn::status));
  return box;
}

}  // namespace

TSortDialog::TSortDialog(std::span<const TSortKey> shown, QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("SortDialog"));
  setWindowTitle(QStringLiteral("Sort list"));
  auto* grid = new QGridLayout;
  const char* labels[kMaxSortKeys] = {"&Sort by", "&Then by", "Th&en by"};
  for (std::size_t key = 0; key < kMaxSortKeys; ++key) {
    TKeyRow& row = keyRows_[key];
    // The first key gets no "(none)", so an accepted dialog yields at least one key.
    row.column = makeColumnBox(key > 0, this);
    row.column->setObjectName(QStringLiteral("SortColumn%1").arg(key + 1));
    row.direction = new QComboBox(this);
    row.direction->setObjectName(QStringLiteral("SortDirection%1").arg(key + 1));
    row.direction->addItems({QStringLiteral("Ascending"), QStringLiteral("Descending")});
    auto* label = new QLabel(QString::fromLatin1(labels[key]), this);
    label->setBuddy(row.column);
    const int at = static_cast<int>(key);
    grid->addWidget(label, at, 0);
    grid->addWidget(row.column, at, 1);
    grid->addWidget(row.direction, at, 2);
    // Filled before the signal is connected: enableFollowingKeys walks all rows, and the later
    // ones have no boxes yet.
    showKey(key, key < shown.size() ? &shown[key] : nullptr);
    connect(row.column, &QComboBox::currentIndexChanged, this, &TSortDialog::enableFollowingKeys);
  }
  grid->setColumnStretch(1, 1);
  enableFollowingKeys();

  buttons_ = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  connect(buttons_, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons_, &QDialogButtonBox::rejected, this, &QDialog::reject);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(grid);
  layout->addWidget(buttons_);
  keyRows_[0].column->setFocus();
}

void TSortDialog::showKey(std::size_t key, const TSortKey* shown) {
  TKeyRow& row = keyRows_[key];
  const int column = shown ? static_cast<int>(shown->column) : kNoColumn;
  // findData gives -1 for a column not in the box; max turns that into the first item, which is
  // "(none)" for later keys.
  row.column->setCurrentIndex(std::max(0, row.column->findData(column)));
  row.direction->setCurrentIndex(shown && shown->descending ? 1 : 0);
}

// With a column, "(none)" and a column chosen, the second row keeps only its column box enabled
// and the third is disabled whole. Disabled boxes keep their choice, so it returns when the gap is
// filled.
void TSortDialog::enableFollowingKeys() {
  bool reachable = true;
  for (const TKeyRow& row : keyRows_) {
    const bool chosen = reachable && keyOf(row).has_value();
    row.column->setEnabled(reachable);
    row.direction->setEnabled(chosen);
    reachable = chosen;
  }
}

std::optional<TSortKey> TSortDialog::keyOf(const TKeyRow& row) const {
  const int column = row.column->currentData().toInt();
  if (column == kNoColumn) return std::nullopt;
  return TSortKey{static_cast<TSortColumn>(column), row.direction->currentIndex() == 1};
}

std::vector<TSortKey> TSortDialog::keys() const {
  std::vector<TSortKey> keys;
  for (const TKeyRow& row : keyRows_) {
    const std::optional<TSortKey> key = keyOf(row);
    // Stops at the first gap instead of skipping it, so a choice left in a disabled row is not
    // returned.
    if (!key) break;
    keys.push_back(*key);
  }
  return keys;
}

std::optional<std::vector<TSortKey>> TQtSortDialog::chooseSortKeys(
    std::span<const TSortKey> shown) {
  TSortDialog dialog(shown, owner_);
  // Cancelling gives nullopt, which the caller can tell from a list of keys.
  if (dialog.exec() != QDialog::Accepted) return std::nullopt;
  return dialog.keys();
}

}  // namespace tunevine
