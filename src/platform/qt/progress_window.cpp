#include "platform/qt/progress_window.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/qt/native_text.h"

namespace tunevine {

namespace {

constexpr int kItemWidth = 420;

}  // namespace

TProgressWindow::TProgressWindow(const std::string& title, QWidget* owner) : QDialog(owner) {
  setObjectName(QStringLiteral("ProgressWindow"));
  setWindowTitle(displayText(title));
  // Over a window the runner keeps input from, it need not be modal; and it must not be, as
  // Qt drops the desktop's close request for a window a modal one blocks, and a close of the
  // main window asks whether to stop the job.
  setWindowModality(owner ? Qt::NonModal : Qt::ApplicationModal);

  item_ = new QLabel(this);
  item_->setObjectName(QStringLiteral("ProgressItem"));
  item_->setMinimumWidth(kItemWidth);
  item_->setTextFormat(Qt::PlainText);
  counts_ = new QLabel(this);
  counts_->setObjectName(QStringLiteral("ProgressCounts"));
  counts_->setTextFormat(Qt::PlainText);
  bar_ = new QProgressBar(this);
  bar_->setObjectName(QStringLiteral("ProgressBar"));
  bar_->setRange(0, 0);

  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Cancel, this);
  cancel_ = buttons->button(QDialogButtonBox::Cancel);
  cancel_->setObjectName(QStringLiteral("ProgressCancel"));
  connect(cancel_, &QPushButton::clicked, this, &TProgressWindow::askToStop);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(item_);
  layout->addWidget(counts_);
  layout->addWidget(bar_);
  layout->addWidget(buttons);
}

void TProgressWindow::showProgress(const TJobProgress& progress) {
  ++updates_;
  // Long paths keep both ends, where the folder and the file name are.
  const QString item = pathToQString(progress.item);
  item_->setText(item_->fontMetrics().elidedText(item, Qt::ElideMiddle, kItemWidth));
  item_->setToolTip(item);
  counts_->setText(
      QString::fromUtf8(progress.counts.data(), static_cast<qsizetype>(progress.counts.size())));
  if (progress.percent < 0) {
    bar_->setRange(0, 0);
  } else {
    bar_->setRange(0, 100);
    bar_->setValue(std::min(progress.percent, 100));
  }
}

void TProgressWindow::reject() {
  askToStop();
}

void TProgressWindow::askToStop() {
  if (!cancel_->isEnabled()) return;
  // The job ends at its next safe point; the button says it has heard.
  cancel_->setEnabled(false);
  emit stopRequested();
}

}  // namespace tunevine
