/*
 * Lets the user edit a rename pattern and see at once what it would do to the files. The
 * constructor builds the widgets and plans the offered pattern; later edits switch Rename off and
 * restart a short timer, whose timeout plans again. Planning itself is left to the previewer
 * passed in, which returns either a plan for the table and the summary or an error for the label.
 * Rename comes back on only with a plan, so the pattern accepted is one whose preview has been
 * shown.
 */
#include "gui/rename/rename_tool_dialog.h"

#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>
#include <array>

#include "platform/qt/native_text.h"

namespace tunevine {

namespace {

constexpr const char* kHelp =
    "%artist% %title% %album% %year% %genre% %comment% %track% %filename% %ext% %folder%  "
    "[...] left out when a field in it is empty  '...' text as it stands  / makes a folder\n"
    "$if(c,a,b)  $if2(a,b)  $left(x,n)  $num(x,n)  $replace(x,a,b)  $lower(x)  $upper(x)  "
    "- the file keeps its extension";

QString summaryOf(const std::vector<TPlannedRename>& plan) {
  // The status value is the index, so the values of TRenameStatus must stay below 8. Counts are
  // listed in the order of those values, and a status that no row has is left out.
  std::array<std::size_t, 8> counts{};
  for (const TPlannedRename& planned : plan) ++counts[static_cast<std::size_t>(planned.status)];
  QStringList parts;
  for (std::size_t status = 0; status < counts.size(); ++status) {
    if (counts[status] == 0) continue;
    parts << QString::number(counts[status]) + QLatin1Char(' ') +
                 displayText(renameStatusName(static_cast<TRenameStatus>(status)));
  }
  return parts.isEmpty() ? QStringLiteral("No rows.") : parts.join(QStringLiteral(", "));
}

}  // namespace

TRenameToolDialog::TRenameToolDialog(const std::string& offered, TRenamePreviewer previewer,
                                     QWidget* parent)
    : QDialog(parent),
      previewer_(std::move(previewer)),
      pattern_(new QLineEdit(displayText(offered), this)),
      error_(new QLabel(this)),
      summary_(new QLabel(this)),
      table_(new QTableView(this)),
      rename_(new QPushButton(QStringLiteral("&Rename"), this)),
      model_(new TRenamePreviewModel(this)) {
  setObjectName(QStringLiteral("RenameToolDialog"));
  setWindowTitle(QStringLiteral("Audio files rename tool"));
  pattern_->setObjectName(QStringLiteral("RenamePattern"));
  auto* caption = new QLabel(QStringLiteral("&Pattern:"), this);
  caption->setBuddy(pattern_);
  auto* help = new QLabel(QString::fromUtf8(kHelp), this);
  help->setWordWrap(true);
  help->setTextInteractionFlags(Qt::TextSelectableByMouse);
  error_->setObjectName(QStringLiteral("RenamePatternError"));
  error_->setStyleSheet(QStringLiteral("color: #b00020"));
  table_->setObjectName(QStringLiteral("RenamePreview"));
  table_->setModel(model_);
  table_->verticalHeader()->hide();
  table_->setSelectionBehavior(QAbstractItemView::SelectRows);
  table_->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Interactive);
  table_->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
  table_->horizontalHeader()->setSectionResizeMode(2, QHeaderView::ResizeToContents);
  table_->setColumnWidth(0, 240);
  auto* buttons = new QDialogButtonBox(this);
  rename_->setObjectName(QStringLiteral("RenameButton"));
  // Enter in the pattern box presses the default button, and does nothing while that button is
  // disabled.
  rename_->setDefault(true);
  buttons->addButton(rename_, QDialogButtonBox::AcceptRole);
  buttons->addButton(QDialogButtonBox::Cancel);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(caption);
  layout->addWidget(pattern_);
  layout->addWidget(help);
  layout->addWidget(error_);
  layout->addWidget(table_, 1);
  layout->addWidget(summary_);
  layout->addWidget(buttons);
  resize(760, 480);

  // A long list is planned once typing pauses, not at every key.
  typing_.setSingleShot(true);
  connect(&typing_, &QTimer::timeout, this, &TRenameToolDialog::refreshPreview);
  connect(pattern_, &QLineEdit::textChanged, this, [this] {
    // The table still shows the plan of the previous text, so Rename waits for the new one.
    // Starting a running timer begins its wait again, so keys in quick succession lead to one
    // plan.
    rename_->setEnabled(false);
    typing_.start();
  });
  // The first plan is made directly, before the interval is chosen, because the choice needs the
  // number of rows: 2000 rows wait 80 ms, 2001 wait 300 ms.
  refreshPreview();
  typing_.setInterval(model_->rowCount() > 2000 ? 300 : 80);
}

std::string TRenameToolDialog::pattern() const {
  return textFromQString(pattern_->text());
}

void TRenameToolDialog::refreshPreview() {
  // A direct call may come while the timer is running; stopping it avoids planning the same text a
  // second time.
  typing_.stop();
  TRenamePreview preview = previewer_(pattern());
  if (preview.error) {
    error_->setText(displayText(describePatternError(*preview.error)));
    error_->show();
    // The table and the summary keep the last good plan while the error is shown.
    rename_->setEnabled(false);
    return;
  }
  error_->clear();
  error_->hide();
  // The summary has to be made first, as the next line moves the plan into the model.
  summary_->setText(summaryOf(preview.plan));
  model_->setPlan(std::move(preview.plan));
  rename_->setEnabled(true);
}

}  // namespace tunevine
