#include "gui/fileops/caption_edit.h"

#include <QAbstractItemDelegate>
#include <QAbstractItemView>
#include <QApplication>
#include <QLineEdit>
#include <QListView>
#include <QMouseEvent>
#include <QStyle>
#include <QStyledItemDelegate>

#include "platform/qt/native_text.h"

namespace tunevine {

namespace {

// The delegate's own option set-up (text, icon, check box, font of the item), made public.
class TItemOption : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::initStyleOption;
};

// Where the view writes the file name of the row: its caption cell from where the style
// puts the text on (past the check box and the status picture, or below the picture in the
// icon view) to the cell's end, so that a short name is not a small target.
QRect nameRect(const QAbstractItemView* view, const QModelIndex& caption) {
  QStyleOptionViewItem option;
  option.initFrom(view);
  option.widget = view;
  option.rect = view->visualRect(caption);
  option.decorationSize = view->iconSize();
  const auto* list = qobject_cast<const QListView*>(view);
  const bool nameBelow = list && list->viewMode() == QListView::IconMode;
  if (nameBelow) {
    option.decorationPosition = QStyleOptionViewItem::Top;
    option.displayAlignment = Qt::AlignCenter;
    if (list->wordWrap()) option.features |= QStyleOptionViewItem::WrapText;
  } else {
    option.decorationPosition = QStyleOptionViewItem::Left;
    option.displayAlignment = Qt::AlignLeft | Qt::AlignVCenter;
  }
  static const TItemOption items;
  items.initStyleOption(&option, caption);
  const QRect text = view->style()->subElementRect(QStyle::SE_ItemViewItemText, &option, view);
  QRect name = option.rect;
  if (nameBelow) {
    name.setTop(text.top());
  } else {
    name.setLeft(text.left());
  }
  return name;
}

// As the file managers do: typing replaces the name and keeps the extension, which stays
// editable. A name with no dot after its first letter (".hidden", "README") is selected whole.
void selectNameBeforeExtension(QLineEdit& line) {
  const qsizetype dot = line.text().lastIndexOf(QLatin1Char('.'));
  if (dot > 0) {
    line.setSelection(0, static_cast<int>(dot));
  } else {
    line.selectAll();
  }
}

bool isFarFrom(QPoint a, QPoint b) {
  return (a - b).manhattanLength() >= QApplication::startDragDistance();
}

}  // namespace

TCaptionEdit::TCaptionEdit(TPlaylistView& view, TPlaylistModel& model, QObject* parent)
    : QObject(parent), view_(view), model_(model) {
  clickWait_.setSingleShot(true);
  connect(&clickWait_, &QTimer::timeout, this, [this] {
    const int row = clickedRow_;
    clickedRow_ = -1;
    // Not while the window is disabled for a command that the click came before.
    if (!view_.isEnabled() || row < 0) return;
    const TDocument& rows = model_.rows();
    const auto focused = rows.focusedIndex();
    if (!focused || *focused != static_cast<std::size_t>(row) || !rows.track(*focused).selected()) {
      return;
    }
    start(*focused);
  });
  connect(&model_, &TPlaylistModel::captionEdited, this, [this](int row, const QString& text) {
    // An unchanged name is no operation.
    if (text == startText_) return;
    commitPending_ = true;
    committedRow_ = row;
    committedText_ = text;
  });
  for (TViewStyle style :
       {TViewStyle::vsIcon, TViewStyle::vsList, TViewStyle::vsReport, TViewStyle::vsSmallIcon}) {
    watch(view_.view(style));
  }
}

void TCaptionEdit::watch(QAbstractItemView* view) {
  view->installEventFilter(this);
  view->viewport()->installEventFilter(this);
  connect(view->itemDelegate(), &QAbstractItemDelegate::closeEditor, this,
          &TCaptionEdit::editorClosed);
}

bool TCaptionEdit::editing() const {
  return model_.editableCaption().has_value();
}

bool TCaptionEdit::start(std::size_t row) {
  if (busy() || row >= model_.rows().count()) return false;
  QAbstractItemView* view = view_.currentView();
  const QModelIndex caption = model_.index(static_cast<int>(row), 0);
  location_ = model_.rows().track(row).location();
  startBytes_ = model_.rows().track(row).fileName();
  startText_ = caption.data(Qt::EditRole).toString();
  commitPending_ = false;
  model_.setEditableCaption(static_cast<int>(row));
  view->scrollTo(caption);
  view->edit(caption);
  QWidget* editor = view->indexWidget(caption);
  if (editor == nullptr) {
    model_.setEditableCaption(std::nullopt);
    return false;
  }
  if (auto* line = qobject_cast<QLineEdit*>(editor)) selectNameBeforeExtension(*line);
  return true;
}

void TCaptionEdit::editorClosed() {
  model_.setEditableCaption(std::nullopt);
  // The rename runs once the editor is gone, so that its questions and its work never run
  // inside the editor's own commit.
  if (commitPending_) QTimer::singleShot(0, this, &TCaptionEdit::deliver);
}

void TCaptionEdit::deliver() {
  if (!commitPending_) return;
  if (holdWhile_ && holdWhile_()) {
    QTimer::singleShot(50, this, &TCaptionEdit::deliver);
    return;
  }
  commitPending_ = false;
  const TDocument& rows = model_.rows();
  if (committedRow_ < 0 || static_cast<std::size_t>(committedRow_) >= rows.count() ||
      rows.track(static_cast<std::size_t>(committedRow_)).location() != location_) {
    return;
  }
  if (const std::optional<std::string> bytes = editedNameBytes(startBytes_, committedText_)) {
    emit committed(static_cast<std::size_t>(committedRow_), *bytes);
    return;
  }
  emit refused(textFromQString(
      QStringLiteral("Cannot rename \"%1\" to \"%2\": the name is not UTF-8, and the part of it "
                     "that was kept is written in Latin-1, in which what was typed cannot be "
                     "written. Nothing was renamed.")
          .arg(startText_, committedText_)));
}

bool TCaptionEdit::eventFilter(QObject* watched, QEvent* event) {
  QAbstractItemView* view = view_.currentView();
  if (watched == view->viewport()) {
    switch (event->type()) {
      case QEvent::MouseButtonPress: {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        pressed(view, mouse->position().toPoint(),
                mouse->button() == Qt::LeftButton ? mouse->modifiers() : Qt::ControlModifier);
        break;
      }
      case QEvent::MouseMove:
        if (pressedRow_ >= 0 &&
            isFarFrom(static_cast<QMouseEvent*>(event)->position().toPoint(), pressedAt_)) {
          pressedRow_ = -1;
        }
        break;
      case QEvent::MouseButtonRelease:
        if (static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
          released(view, static_cast<QMouseEvent*>(event)->position().toPoint());
        }
        break;
      case QEvent::MouseButtonDblClick:
        forgetClick();
        break;
      default:
        break;
    }
  } else if (watched == view) {
    // Whatever the user does next with the keys or elsewhere comes before a waiting edit.
    switch (event->type()) {
      case QEvent::KeyPress:
      case QEvent::ShortcutOverride:
      case QEvent::FocusOut:
        forgetClick();
        break;
      default:
        break;
    }
  }
  return QObject::eventFilter(watched, event);
}

void TCaptionEdit::pressed(QAbstractItemView* view, QPoint at, Qt::KeyboardModifiers modifiers) {
  forgetClick();
  // A press with Ctrl or Shift changes the selection, and one of another button is not a
  // click on the name.
  int row = -1;
  if (modifiers == Qt::NoModifier && onFocusedSelectedName(view, at, row)) {
    pressedRow_ = row;
    pressedAt_ = at;
  }
}

void TCaptionEdit::released(QAbstractItemView* view, QPoint at) {
  const int row = pressedRow_;
  pressedRow_ = -1;
  int now = -1;
  if (row < 0 || isFarFrom(at, pressedAt_) || !onFocusedSelectedName(view, at, now) || now != row) {
    return;
  }
  clickedRow_ = row;
  clickWait_.start(QApplication::doubleClickInterval());
}

void TCaptionEdit::forgetClick() {
  pressedRow_ = -1;
  clickedRow_ = -1;
  clickWait_.stop();
}

bool TCaptionEdit::onFocusedSelectedName(QAbstractItemView* view, QPoint at, int& row) const {
  const QModelIndex hit = view->indexAt(at);
  if (!hit.isValid()) return false;
  const TDocument& rows = model_.rows();
  const auto focused = rows.focusedIndex();
  if (!focused || *focused != static_cast<std::size_t>(hit.row()) ||
      !rows.track(*focused).selected()) {
    return false;
  }
  row = hit.row();
  return nameRect(view, model_.index(row, 0)).contains(at);
}

}  // namespace tunevine
