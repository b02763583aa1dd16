#include "gui/app/list_filter.h"

#include <QKeyEvent>
#include <array>

#include "core/document/row_filter.h"
#include "platform/qt/native_text.h"

namespace tunevine {

TListFilter::TListFilter(TPlaylistModel& model, TPlaylistView& view, QWidget* parent)
    : QLineEdit(parent), model_(model), view_(view) {
  setObjectName(QStringLiteral("FilterBox"));
  setPlaceholderText(QStringLiteral("Filter: file name, artist, title or album (Ctrl+K)"));
  setClearButtonEnabled(true);
  typing_.setSingleShot(true);
  // A pause in the typing, so that a long list is filtered once per word, not per letter.
  typing_.setInterval(150);
  connect(&typing_, &QTimer::timeout, this, &TListFilter::applyNow);
  connect(this, &QLineEdit::textChanged, this, &TListFilter::applyLater);
  // New or changed rows are tested as they come; a reset forgets the views' hidden rows.
  connect(&model, &TPlaylistModel::rowsArrived, this, &TListFilter::applyLater);
  connect(&model, &TPlaylistModel::rowsLeft, this, &TListFilter::applyLater);
  connect(&model, &TPlaylistModel::rowsWereReset, this, &TListFilter::applyLater);
  connect(&model, &TPlaylistModel::rowsWereReordered, this, &TListFilter::applyLater);
  connect(&model, &TPlaylistModel::rowsEdited, this, [this] {
    if (!filtering_) return;
    // At once: "Select all" must not leave hidden rows selected for the next command.
    dropHiddenFromSelection();
    applyLater();
  });
}

std::span<const TCommand<TListFilter>> TListFilter::commands() {
  static constexpr std::array<TCommand<TListFilter>, 1> table = {{
      {"Filter1Click", &TListFilter::Filter1Click},
  }};
  return table;
}

void TListFilter::Filter1Click() {
  setFocus(Qt::ShortcutFocusReason);
  selectAll();
}

void TListFilter::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape && !text().isEmpty()) {
    clear();
    applyNow();
    return;
  }
  if (event->key() == Qt::Key_Escape || event->key() == Qt::Key_Down ||
      event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
    // Back to the list, to act on what the filter shows.
    view_.setFocus(Qt::OtherFocusReason);
    return;
  }
  QLineEdit::keyPressEvent(event);
}

void TListFilter::applyLater() {
  typing_.start();
}

void TListFilter::applyNow() {
  typing_.stop();
  const TRowFilter filter(textFromQString(text()));
  filtering_ = !filter.empty();
  // Without a filter, and none before, a long list costs nothing here.
  if (!filtering_ && hiddenCount_ == 0) return;
  const TDocument& rows = model_.rows();
  const int count = static_cast<int>(rows.count());
  hiddenCount_ = 0;
  // The views keep the hidden rows through insertions and removals; they are the record.
  for (int i = 0; i < count; ++i) {
    const bool hide = filtering_ && !filter.shows(rows.track(static_cast<std::size_t>(i)));
    if (hide != view_.isRowHidden(i)) view_.setRowHidden(i, hide);
    hiddenCount_ += hide ? 1 : 0;
  }
  dropHiddenFromSelection();
}

void TListFilter::dropHiddenFromSelection() {
  if (!filtering_) return;
  TDocument& rows = model_.rows();
  rows.apply(marksEdit(rows, TMark::selected, [this](std::size_t i, const TTrack& row) {
    const bool hidden = view_.isRowHidden(static_cast<int>(i));
    return row.selected() && !hidden ? TMarks(TMark::selected) : TMarks();
  }));
}

std::size_t TListFilter::shownCount() const {
  return model_.rows().count() - hiddenCount_;
}

}  // namespace tunevine
