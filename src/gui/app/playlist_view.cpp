#include "gui/app/playlist_view.h"

#include <QDragEnterEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QHeaderView>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QStyleOptionViewItem>
#include <QStyledItemDelegate>

#include "core/app/columns.h"
#include "gui/app/icon_view_style.h"
#include "gui/app/list_mouse_moves.h"
#include "gui/app/selection_sync.h"

namespace tunevine {

namespace {

// A change of this many rows or more (a marking command over a long list) repaints what the
// view shows, as a whole: Qt's own handling measures the place of every changed row, which
// for a million rows takes many seconds. The rows all have one height and the views no
// sizes of their own per item, so nothing else needs to know which rows changed.
constexpr int kRowsRepaintedWhole = 256;

bool repaintsWhole(QAbstractItemView* view, const QModelIndex& topLeft,
                   const QModelIndex& bottomRight) {
  if (bottomRight.row() - topLeft.row() < kRowsRepaintedWhole) return false;
  view->viewport()->update();
  return true;
}

// The selection the views paint is the rows' marks (TRowMarksSelection), not Qt's record of
// it, which holds only the rows a view looks up there itself.
bool rowIsMarked(const QAbstractItemView* view, int row) {
  const auto* marks = qobject_cast<const TRowMarksSelection*>(view->selectionModel());
  return marks && marks->isMarked(row);
}

class TRowMarksDelegate : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;

  void paint(QPainter* painter, const QStyleOptionViewItem& option,
             const QModelIndex& index) const override {
    QStyleOptionViewItem marked = option;
    const auto* view = qobject_cast<const QAbstractItemView*>(option.widget);
    marked.state.setFlag(QStyle::State_Selected, view && rowIsMarked(view, index.row()));
    QStyledItemDelegate::paint(painter, marked, index);
  }
};

class TReportView : public QTreeView {
 public:
  using QTreeView::QTreeView;

 protected:
  void dataChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight,
                   const QList<int>& roles) override {
    if (!repaintsWhole(this, topLeft, bottomRight))
      QTreeView::dataChanged(topLeft, bottomRight, roles);
  }
  // The row's own background (the style fills it under the cells) in the marks' state too.
  void drawRow(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
    QStyleOptionViewItem marked = option;
    marked.state.setFlag(QStyle::State_Selected, rowIsMarked(this, index.row()));
    QTreeView::drawRow(painter, marked, index);
  }
};

class TItemsView : public QListView {
 public:
  using QListView::QListView;

 protected:
  void dataChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight,
                   const QList<int>& roles) override {
    if (!repaintsWhole(this, topLeft, bottomRight))
      QListView::dataChanged(topLeft, bottomRight, roles);
  }
};

void setUpCommon(QAbstractItemView* view) {
  view->setSelectionMode(QAbstractItemView::ExtendedSelection);
  view->setSelectionBehavior(QAbstractItemView::SelectRows);
  view->setEditTriggers(QAbstractItemView::NoEditTriggers);
  view->setDragDropMode(QAbstractItemView::NoDragDrop);
  view->setContextMenuPolicy(Qt::CustomContextMenu);
}

QListView* makeListView(const char* name, QListView::ViewMode mode, QListView::Flow flow,
                        QSize iconSize, QWidget* parent) {
  auto* view = new TItemsView(parent);
  view->setObjectName(QString::fromLatin1(name));
  setUpCommon(view);
  view->setViewMode(mode);
  view->setFlow(flow);
  view->setWrapping(true);
  view->setResizeMode(QListView::Adjust);
  view->setMovement(QListView::Static);
  view->setIconSize(iconSize);
  // One size for every item: with many rows the layout never measures each of them.
  view->setUniformItemSizes(true);
  view->setLayoutMode(QListView::Batched);
  view->setBatchSize(2000);
  return view;
}

// The list view's items all have one size, wide enough for the check box, the icon and a
// name of this many characters.
constexpr int kListNameCharacters = 30;

QSize listItemSize(const QListView* view) {
  QStyleOptionViewItem option;
  option.initFrom(view);
  option.features = QStyleOptionViewItem::HasDisplay | QStyleOptionViewItem::HasDecoration |
                    QStyleOptionViewItem::HasCheckIndicator;
  // Digits are as wide as most letters of a name, and wider than its blanks and dots.
  option.text = QString(kListNameCharacters, QLatin1Char('0'));
  option.checkState = Qt::Unchecked;
  option.decorationSize = view->iconSize();
  option.decorationPosition = QStyleOptionViewItem::Left;
  option.displayAlignment = Qt::AlignLeft | Qt::AlignVCenter;
  const QSize item = view->style()->sizeFromContents(QStyle::CT_ItemViewItem, &option, {}, view);
  return {item.width() + 2 * view->spacing() + 4, item.height()};
}

}  // namespace

TPlaylistView::TPlaylistView(QWidget* parent) : QStackedWidget(parent) {
  setObjectName(QStringLiteral("ListView1"));
  report_ = new TReportView(this);
  report_->setObjectName(QStringLiteral("ReportView"));
  setUpCommon(report_);
  report_->setRootIsDecorated(false);
  report_->setItemsExpandable(false);
  report_->setUniformRowHeights(true);
  report_->setAllColumnsShowFocus(true);
  report_->setIconSize(QSize(16, 16));
  report_->header()->setStretchLastSection(false);
  report_->header()->setSectionsMovable(true);
  report_->header()->setFirstSectionMovable(false);
  report_->header()->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(report_->header(), &QWidget::customContextMenuRequested, this,
          &TPlaylistView::showColumnMenu);

  icon_ =
      makeListView("IconView", QListView::IconMode, QListView::LeftToRight, QSize(23, 30), this);
  icon_->setGridSize(QSize(110, 64));
  icon_->setWordWrap(true);
  list_ = makeListView("ListModeView", QListView::ListMode, QListView::TopToBottom, QSize(16, 16),
                       this);
  smallIcon_ = makeListView("SmallIconView", QListView::ListMode, QListView::LeftToRight,
                            QSize(16, 16), this);
  smallIcon_->setGridSize(QSize(180, 20));
  fitItemSizes();

  auto* moves = new TListMouseMoves(this);
  connect(moves, &TListMouseMoves::mouseMove, this, &TPlaylistView::mouseMove);
  for (QAbstractItemView* v : views()) {
    v->setItemDelegate(new TRowMarksDelegate(v));
    addWidget(v);
    v->viewport()->installEventFilter(this);
    moves->watch(v);
    connect(v, &QWidget::customContextMenuRequested, this,
            [this, v](QPoint p) { emit popupRequested(v->viewport()->mapToGlobal(p)); });
  }
  setCurrentWidget(report_);
  setFocusProxy(report_);
  // The icon view's own style, made after the views so that it is deleted after them.
  auto* iconStyle = new TIconViewStyle;
  iconStyle->setParent(this);
  icon_->setStyle(iconStyle);
}

void TPlaylistView::fitItemSizes() {
  list_->setGridSize(listItemSize(list_));
}

void TPlaylistView::changeEvent(QEvent* event) {
  if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange) fitItemSizes();
  QStackedWidget::changeEvent(event);
}

void TPlaylistView::setModel(QAbstractItemModel* model, QItemSelectionModel* selection) {
  for (QAbstractItemView* v : views()) {
    v->setModel(model);
    QItemSelectionModel* own = v->selectionModel();
    v->setSelectionModel(selection);
    if (own != selection) delete own;
  }
  for (std::size_t c = 0; c < kListColumns.size(); ++c) {
    report_->setColumnWidth(static_cast<int>(c), kListColumns[c].width);
  }
  // The header paints each section asking whether its column is selected, which looks at
  // every row of a long list after each change of the selection. Rows are selected whole,
  // never a column: the header gets a selection of its own, always empty.
  report_->header()->setSelectionModel(new QItemSelectionModel(model, report_->header()));
  // A list just opened or started anew takes the keyboard, so the arrow keys work at once.
  connect(model, &QAbstractItemModel::modelReset, this, [this] { currentView()->setFocus(); });
}

QAbstractItemView* TPlaylistView::view(TViewStyle style) const {
  switch (style) {
    case TViewStyle::vsIcon:
      return icon_;
    case TViewStyle::vsList:
      return list_;
    case TViewStyle::vsReport:
      return report_;
    case TViewStyle::vsSmallIcon:
      return smallIcon_;
  }
  return report_;
}

QAbstractItemView* TPlaylistView::currentView() const {
  return view(style_);
}

void TPlaylistView::setViewStyle(TViewStyle style) {
  const bool hadFocus = currentView()->hasFocus();
  style_ = style;
  QAbstractItemView* shown = currentView();
  setCurrentWidget(shown);
  setFocusProxy(shown);
  if (shown->selectionModel() && shown->selectionModel()->currentIndex().isValid()) {
    shown->scrollTo(shown->selectionModel()->currentIndex());
  }
  if (hadFocus) shown->setFocus();
}

int TPlaylistView::rowAt(QPoint point) const {
  const QModelIndex index = currentView()->indexAt(point);
  return index.isValid() ? index.row() : -1;
}

void TPlaylistView::setRowHidden(int row, bool hidden) {
  report_->setRowHidden(row, QModelIndex(), hidden);
  for (QListView* v : {list_, icon_, smallIcon_}) v->setRowHidden(row, hidden);
}

bool TPlaylistView::isRowHidden(int row) const {
  return report_->isRowHidden(row, QModelIndex());
}

void TPlaylistView::showColumnMenu(QPoint at) {
  QHeaderView* header = report_->header();
  auto* menu = new QMenu(this);
  menu->setObjectName(QStringLiteral("ColumnMenu"));
  menu->setAttribute(Qt::WA_DeleteOnClose);
  for (int c = 0; c < header->count(); ++c) {
    const QString caption = header->model()->headerData(c, Qt::Horizontal).toString();
    QAction* column = menu->addAction(caption);
    column->setObjectName(QStringLiteral("Column_") + QString::number(c));
    column->setCheckable(true);
    column->setChecked(!header->isSectionHidden(c));
    // The file name holds the check box and the rename: it always stays.
    column->setEnabled(c != 0);
    connect(column, &QAction::toggled, this, [header, c](bool shown) {
      header->setSectionHidden(c, !shown);
      // A column shown again after it was hidden at width 0 gets a width to be seen at.
      if (shown && header->sectionSize(c) < 20) header->resizeSection(c, kListColumns[c].width);
    });
  }
  menu->popup(header->mapToGlobal(at));
}

void TPlaylistView::setAcceptFileDrops(bool accept) {
  acceptDrops_ = accept;
  for (QAbstractItemView* v : views()) {
    v->setAcceptDrops(accept);
    v->viewport()->setAcceptDrops(accept);
  }
}

// The list's message handler put in front of the views (LBWindowProc on the desktop these
// lists come from): the shown view's mouse events, and dropped files (its WM_DROPFILES
// branch, which hands them to the intake's filesDropped).
bool TPlaylistView::eventFilter(QObject* watched, QEvent* event) {
  if (watched != currentView()->viewport()) return QStackedWidget::eventFilter(watched, event);
  switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseButtonRelease:
      // The view asks its selection model whether the row under the pointer is selected.
      if (auto* marks = qobject_cast<TRowMarksSelection*>(currentView()->selectionModel())) {
        marks->showMarksOf(rowAt(static_cast<QMouseEvent*>(event)->position().toPoint()));
      }
      break;
    default:
      break;
  }
  switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
      emit mouseDown(static_cast<QMouseEvent*>(event)->position().toPoint());
      if (event->type() == QEvent::MouseButtonDblClick) emit doubleClicked();
      break;
    case QEvent::MouseButtonRelease:
      if (static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) emit clicked();
      break;
    case QEvent::DragEnter:
    case QEvent::DragMove:
      if (acceptDrops_ && static_cast<QDropEvent*>(event)->mimeData()->hasUrls()) {
        static_cast<QDropEvent*>(event)->acceptProposedAction();
        return true;
      }
      break;
    case QEvent::Drop:
      if (acceptDrops_) {
        auto* drop = static_cast<QDropEvent*>(event);
        drop->acceptProposedAction();
        emit filesDropped(drop->mimeData()->urls());
        return true;
      }
      break;
    default:
      break;
  }
  return QStackedWidget::eventFilter(watched, event);
}

}  // namespace tunevine
