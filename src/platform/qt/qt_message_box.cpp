#include "platform/qt/qt_message_box.h"

#include <QCloseEvent>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <algorithm>

#include "platform/qt/native_text.h"

namespace tunevine {

namespace {

QMessageBox::StandardButton qtButton(TButton button) {
  switch (button) {
    case TButton::ok:
      return QMessageBox::Ok;
    case TButton::yes:
      return QMessageBox::Yes;
    case TButton::no:
      return QMessageBox::No;
    case TButton::cancel:
      return QMessageBox::Cancel;
    case TButton::replace:
    case TButton::skip:
    case TButton::replaceAll:
    case TButton::skipAll:
      break;
  }
  return QMessageBox::NoButton;
}

// The buttons Qt has no standard one for: their words and their place in the row.
struct TOwnButton {
  TButton button;
  const char* text;
  QMessageBox::ButtonRole role;
};

constexpr TOwnButton kOwnButtons[] = {
    {TButton::replace, "Replace", QMessageBox::YesRole},
    {TButton::replaceAll, "Replace all", QMessageBox::YesRole},
    {TButton::skip, "Skip", QMessageBox::NoRole},
    {TButton::skipAll, "Skip all", QMessageBox::NoRole},
};

QMessageBox::Icon qtIcon(TBoxIcon icon) {
  switch (icon) {
    case TBoxIcon::error:
      return QMessageBox::Critical;
    case TBoxIcon::information:
      return QMessageBox::Information;
    case TBoxIcon::question:
      break;
  }
  return QMessageBox::Question;
}

// The list of a report: one line per entry, a long one cut in its middle (where a path's
// folders are, keeping its start and its file name) with the whole in its tool tip, and no
// taller than a part of the screen, scrolling beyond.
QListWidget* reportList(const std::vector<std::string>& items, QWidget* parent) {
  auto* list = new QListWidget(parent);
  list->setObjectName(QStringLiteral("ReportList"));
  list->setTextElideMode(Qt::ElideMiddle);
  list->setWordWrap(false);
  list->setUniformItemSizes(true);
  list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  list->setSelectionMode(QAbstractItemView::ExtendedSelection);
  for (const std::string& item : items) {
    auto* line = new QListWidgetItem(displayText(item), list);
    line->setToolTip(line->text());
  }
  const QRect screen = parent->screen()->availableGeometry();
  const int lineHeight =
      list->sizeHintForRow(0) > 0 ? list->sizeHintForRow(0) : list->fontMetrics().height();
  const int shownLines = std::min<int>(static_cast<int>(items.size()), 12);
  const int frame = 2 * list->frameWidth();
  list->setFixedHeight(std::min(shownLines * lineHeight + frame, screen.height() / 3));
  list->setMinimumWidth(std::min(520, screen.width() * 2 / 3));
  list->setMaximumWidth(screen.width() * 2 / 3);
  return list;
}

}  // namespace

TQtMessageBox::TQtMessageBox(const TMessageBox& box, QWidget* owner)
    : QMessageBox(qtIcon(box.icon), displayText(box.caption), displayText(box.text),
                  QMessageBox::NoButton, owner),
      box_(box),
      escape_(escapeButtonOf(box)) {
  if (!box.items.empty()) addReportList(box.items);
  for (TButton b : box.buttons) {
    QAbstractButton* widget = nullptr;
    for (const TOwnButton& own : kOwnButtons) {
      if (own.button == b) widget = addButton(QString::fromUtf8(own.text), own.role);
    }
    shown_.emplace_back(b, widget ? widget : addButton(qtButton(b)));
  }
  setDefaultButton(qobject_cast<QPushButton*>(widgetOf(box.defaultButton)));
  if (escape_) {
    setEscapeButton(widgetOf(*escape_));
  } else {
    // Tell the window manager too, so that it offers no close button.
    setWindowFlags((windowFlags() | Qt::CustomizeWindowHint | Qt::WindowTitleHint) &
                   ~Qt::WindowCloseButtonHint);
  }
}

void TQtMessageBox::addReportList(const std::vector<std::string>& items) {
  auto* grid = qobject_cast<QGridLayout*>(layout());
  auto* text = findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
  auto* buttons = findChild<QDialogButtonBox*>();
  const int textAt = text && grid ? grid->indexOf(text) : -1;
  const int buttonsAt = buttons && grid ? grid->indexOf(buttons) : -1;
  if (textAt < 0 || buttonsAt < 0) {
    // A Qt that lays its box out otherwise still shows every entry, behind "Show Details...".
    QString all;
    for (const std::string& item : items) all += displayText(item) + QLatin1Char('\n');
    setDetailedText(all);
    return;
  }
  // Under the text, in its column, and the buttons moved below it; QMessageBox lays out its
  // icon, text and buttons in a grid of its own.
  int row = 0, column = 0, rowSpan = 0, columnSpan = 0;
  grid->getItemPosition(textAt, &row, &column, &rowSpan, &columnSpan);
  grid->removeWidget(buttons);
  const int bottom = grid->rowCount();
  grid->addWidget(reportList(items, this), row + rowSpan, column, 1,
                  std::max(1, grid->columnCount() - column));
  grid->addWidget(buttons, bottom + 1, 0, 1, grid->columnCount());
}

QAbstractButton* TQtMessageBox::widgetOf(TButton button) const {
  for (const auto& [b, widget] : shown_) {
    if (b == button) return widget;
  }
  return nullptr;
}

TButton TQtMessageBox::ask() {
  exec();
  for (const auto& [b, widget] : shown_) {
    if (clickedButton() == widget) return b;
  }
  return escape_.value_or(box_.defaultButton);
}

void TQtMessageBox::keyPressEvent(QKeyEvent* event) {
  if (!escape_ && event->matches(QKeySequence::Cancel)) {
    event->accept();
    return;
  }
  QMessageBox::keyPressEvent(event);
}

void TQtMessageBox::closeEvent(QCloseEvent* event) {
  if (!escape_) {
    event->ignore();
    return;
  }
  QMessageBox::closeEvent(event);
}

}  // namespace tunevine
