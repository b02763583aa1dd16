/*
 * Lets the user decide which missing rows take which proposed file. The decisions live in the
 * caller's review, which the table, the check buttons and the prefix replacement reach through one
 * model. When the model signals changed decisions, showDecisions refreshes the count and the Apply
 * button. The dialog relinks nothing itself: it edits the review and ends as accepted or rejected.
 * An event filter gives the table and the prefix fields their own keys before the dialog sees
 * them.
 */
#include "gui/intake/relink_preview_dialog.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QVBoxLayout>

#include "platform/qt/native_text.h"

namespace tunevine {

namespace {

// At most this many unreadable folders are named; the rest are counted.
constexpr std::size_t kNamedSkippedFolders = 5;

// The choice among a row's proposals: a drop-down list. Enter takes the one shown and closes
// the choice without reaching the dialog (whose default button is Apply); Esc closes it and
// takes nothing.
class TProposalDelegate : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;

  // The list's order matters: the position in it, not the text, is what setEditorData and
  // setModelData exchange with the model under EditRole.
  QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&,
                        const QModelIndex& index) const override {
    auto* choice = new QComboBox(parent);
    choice->setObjectName(QStringLiteral("ProposalChoice"));
    choice->addItems(index.data(TRelinkPreviewModel::kProposalsRole).toStringList());
    return choice;
  }
  void setEditorData(QWidget* editor, const QModelIndex& index) const override {
    static_cast<QComboBox*>(editor)->setCurrentIndex(index.data(Qt::EditRole).toInt());
  }
  void setModelData(QWidget* editor, QAbstractItemModel* model,
                    const QModelIndex& index) const override {
    model->setData(index, static_cast<QComboBox*>(editor)->currentIndex(), Qt::EditRole);
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    auto* editor = qobject_cast<QComboBox*>(watched);
    if (editor && event->type() == QEvent::KeyPress) {
      const int key = static_cast<QKeyEvent*>(event)->key();
      if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        // The value is committed before the editor is closed, because closing gives the editor up.
        // NoHint keeps the view from moving on to edit another item.
        emit commitData(editor);
        emit closeEditor(editor, QAbstractItemDelegate::NoHint);
        return true;
      }
    }
    return QStyledItemDelegate::eventFilter(watched, event);
  }
};

// A count of 0 takes the plural form: "0 files".
QString plural(std::size_t count, const char* one, const char* many) {
  return QStringLiteral("%1 %2").arg(count).arg(QString::fromLatin1(count == 1 ? one : many));
}

}  // namespace

TRelinkPreviewDialog::TRelinkPreviewDialog(TRelinkReview& review,
                                           const TRelinkSearchSummary& search, QWidget* parent)
    : QDialog(parent), model_(new TRelinkPreviewModel(review, this)), table_(new QTableView(this)) {
  setObjectName(QStringLiteral("RelinkPreviewDialog"));
  setWindowTitle(QStringLiteral("List fix tool"));

  table_->setObjectName(QStringLiteral("RelinkPreview"));
  table_->setModel(model_);
  // The view does not take ownership of a delegate, so the table is made its parent to have it
  // deleted.
  table_->setItemDelegateForColumn(TRelinkPreviewModel::kProposedColumn,
                                   new TProposalDelegate(table_));
  table_->setSelectionBehavior(QAbstractItemView::SelectRows);
  table_->setSelectionMode(QAbstractItemView::SingleSelection);
  table_->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed);
  table_->setWordWrap(false);
  table_->verticalHeader()->hide();
  table_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  table_->horizontalHeader()->setStretchLastSection(true);
  table_->setColumnWidth(TRelinkPreviewModel::kRowColumn, 70);
  table_->setColumnWidth(TRelinkPreviewModel::kOldColumn, 360);
  // The filter sees Space and F2 before the table's own key handling does.
  table_->installEventFilter(this);
  // A current row from the start lets those keys work without a click first.
  if (model_->rowCount() > 0) table_->setCurrentIndex(model_->index(0, 0));

  auto* checkAll = new QPushButton(QStringLiteral("Check a&ll"), this);
  auto* uncheckAll = new QPushButton(QStringLiteral("&Uncheck all"), this);
  // Push buttons in a dialog are auto-default, so one with the focus would take Enter in place of
  // Apply.
  checkAll->setAutoDefault(false);
  uncheckAll->setAutoDefault(false);
  connect(checkAll, &QPushButton::clicked, this,
          [this] { model_->changeAll([](TRelinkReview& r) { r.acceptAll(true); }); });
  connect(uncheckAll, &QPushButton::clicked, this,
          [this] { model_->changeAll([](TRelinkReview& r) { r.acceptAll(false); }); });
  accepted_ = new QLabel(this);
  auto* buttons = new QDialogButtonBox(this);
  applyButton_ = buttons->addButton(QStringLiteral("&Apply"), QDialogButtonBox::AcceptRole);
  buttons->addButton(QDialogButtonBox::Cancel);
  applyButton_->setDefault(true);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  connect(model_, &TRelinkPreviewModel::decisionsChanged, this,
          &TRelinkPreviewDialog::showDecisions);

  auto* bottom = new QHBoxLayout;
  bottom->addWidget(checkAll);
  bottom->addWidget(uncheckAll);
  bottom->addWidget(accepted_, 1);
  bottom->addWidget(buttons);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(makeSummary(search));
  layout->addWidget(makePrefixBox());
  layout->addWidget(table_, 1);
  layout->addLayout(bottom);
  resize(960, 560);
  // The signal comes only with a change, so the first count is shown by hand. The label and the
  // Apply button must exist by now.
  showDecisions();
  table_->setFocus();
}

QWidget* TRelinkPreviewDialog::makeSummary(const TRelinkSearchSummary& search) {
  const std::vector<TRelinkReviewRow>& rows = model_->review().rows();
  std::size_t found = 0;
  // Counts rows, not proposals: a row with four proposals adds 1. Of 10 rows with 7 found, the
  // text says 3 were not.
  for (const TRelinkReviewRow& row : rows) found += row.proposals.empty() ? 0 : 1;
  QString text =
      QStringLiteral("Searched %1 with %2. Rows whose file is missing: %3 (%4 found, %5 not).")
          .arg(plural(search.folders.size(), "folder", "folders"),
               plural(search.filesIndexed, "file", "files"))
          .arg(rows.size())
          .arg(found)
          .arg(rows.size() - found);
  if (!search.skippedFolders.empty()) {
    text += QStringLiteral("\nCould not read %1:")
                .arg(plural(search.skippedFolders.size(), "folder", "folders"));
    for (std::size_t i = 0; i < search.skippedFolders.size() && i < kNamedSkippedFolders; ++i) {
      const TSkippedFolder& skipped = search.skippedFolders[i];
      text += QStringLiteral("\n  ") + pathToQString(skipped.path) + QStringLiteral(" (") +
              displayText(skipped.reason) + QLatin1Char(')');
    }
    // With 8 unreadable folders, five are named and the last line says "and 3 more"; with exactly
    // five that line is left out.
    if (search.skippedFolders.size() > kNamedSkippedFolders) {
      text += QStringLiteral("\n  and %1 more")
                  .arg(search.skippedFolders.size() - kNamedSkippedFolders);
    }
  }
  auto* summary = new QLabel(text, this);
  summary->setObjectName(QStringLiteral("SearchSummary"));
  summary->setTextInteractionFlags(Qt::TextSelectableByMouse);
  return summary;
}

// Fills the fields with the prefix pair the review proposes. Without an old prefix the note about
// its origin stays empty, and the user can still type a pair.
QWidget* TRelinkPreviewDialog::makePrefixBox() {
  auto* box = new QGroupBox(
      QStringLiteral("Replace the folder prefix (a music folder that moved as a whole)"), this);
  oldPrefix_ = new QLineEdit(pathToQString(model_->review().prefix().oldPrefix), box);
  oldPrefix_->setObjectName(QStringLiteral("OldPrefix"));
  newPrefix_ = new QLineEdit(pathToQString(model_->review().prefix().newPrefix), box);
  newPrefix_->setObjectName(QStringLiteral("NewPrefix"));
  replaceButton_ = new QPushButton(QStringLiteral("Re&place"), box);
  replaceButton_->setAutoDefault(false);
  prefixResult_ = new QLabel(box);
  prefixResult_->setObjectName(QStringLiteral("PrefixResult"));
  if (!model_->review().prefix().oldPrefix.empty()) {
    prefixResult_->setText(
        QStringLiteral("Proposed from the folder the missing rows share and where the search "
                       "found their files."));
  }
  auto* oldLabel = new QLabel(QStringLiteral("&Old prefix:"), box);
  // The buddy makes the label's Alt shortcut move the focus to its field.
  oldLabel->setBuddy(oldPrefix_);
  auto* newLabel = new QLabel(QStringLiteral("&New prefix:"), box);
  newLabel->setBuddy(newPrefix_);
  // Enter in either field is caught in eventFilter; otherwise it would reach the default button.
  for (QLineEdit* edit : {oldPrefix_, newPrefix_}) edit->installEventFilter(this);
  connect(replaceButton_, &QPushButton::clicked, this, &TRelinkPreviewDialog::replacePrefix);

  auto* grid = new QGridLayout(box);
  grid->addWidget(oldLabel, 0, 0);
  grid->addWidget(oldPrefix_, 0, 1);
  grid->addWidget(newLabel, 1, 0);
  grid->addWidget(newPrefix_, 1, 1);
  grid->addWidget(replaceButton_, 1, 2);
  grid->addWidget(prefixResult_, 2, 1, 1, 2);
  grid->setColumnStretch(1, 1);
  return box;
}

// Hands the typed prefixes to the review through the model and shows how many files the new prefix
// finds. The count is set inside the callback and read after changeAll returns, so the callback
// has to run during that call.
void TRelinkPreviewDialog::replacePrefix() {
  std::size_t found = 0;
  model_->changeAll([&](TRelinkReview& review) {
    found = review.replacePrefix(pathFromQString(oldPrefix_->text()),
                                 pathFromQString(newPrefix_->text()));
  });
  prefixResult_->setText(
      QStringLiteral("The new prefix finds %1.").arg(plural(found, "file", "files")));
}

void TRelinkPreviewDialog::showDecisions() {
  const std::size_t count = model_->review().acceptedCount();
  accepted_->setText(QStringLiteral("%1 of %2 to relink.")
                         .arg(count)
                         .arg(plural(model_->review().rows().size(), "row", "rows")));
  // With nothing accepted there is nothing to apply, and Cancel stays available.
  applyButton_->setEnabled(count > 0);
}

// Returns true for the keys handled here, which ends their way; other events go on to the base
// class.
bool TRelinkPreviewDialog::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() != QEvent::KeyPress) return QDialog::eventFilter(watched, event);
  const auto* key = static_cast<QKeyEvent*>(event);
  // Enter on the number pad arrives with KeypadModifier, so it must count as plain. Combinations
  // such as Ctrl+Enter are left alone.
  const bool plainKey =
      key->modifiers() == Qt::NoModifier || key->modifiers() == Qt::KeypadModifier;
  if (watched == table_ && plainKey) {
    // With no current index, as in an empty table, the row is -1 and both keys pass on unhandled.
    const int row = table_->currentIndex().row();
    if (key->key() == Qt::Key_Space && row >= 0) {
      model_->toggleAccepted(row);
      return true;
    }
    if (key->key() == Qt::Key_F2 && row >= 0) {
      // Opens the proposal column whichever column is current, so F2 works from anywhere in the
      // row.
      table_->edit(model_->index(row, TRelinkPreviewModel::kProposedColumn));
      return true;
    }
  }
  if ((watched == oldPrefix_ || watched == newPrefix_) && plainKey &&
      (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)) {
    replacePrefix();  // not the dialog's Apply
    return true;
  }
  return QDialog::eventFilter(watched, event);
}

}  // namespace tunevine
