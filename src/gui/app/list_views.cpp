/*
 * Shows one model through four views stacked as pages, one for each view style, with a single
 * selection model shared by them all, so a change of style keeps the selection. An event filter on
 * the viewports turns mouse and drop events into the control's own signals, whichever page is
 * showing. setModel has to come before the column widths can take effect, and style_ decides which
 * view the rest of the code asks.
 */
#include "gui/app/list_views.h"

#include <QDragEnterEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QHeaderView>
#include <QMimeData>
#include <QMouseEvent>

#include "core/app/columns.h"

namespace tunevine {

namespace {

void setUpCommon(QAbstractItemView* view) {
  view->setSelectionMode(QAbstractItemView::ExtendedSelection);
  view->setSelectionBehavior(QAbstractItemView::SelectRows);
  view->setEditTriggers(QAbstractItemView::NoEditTriggers);
  // This also turns off accepting drops, so setAcceptFileDrops must come after it.
  view->setDragDropMode(QAbstractItemView::NoDragDrop);
  view->setContextMenuPolicy(Qt::CustomContextMenu);
}

QListView* makeListView(const char* name, QListView::ViewMode mode, QListView::Flow flow,
                        QSize iconSize, QWidget* parent) {
  auto* view = new QListView(parent);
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
  // Items are laid out 2000 at a time with the event loop running in between, so a long list does
  // not block the window.
  view->setLayoutMode(QListView::Batched);
  view->setBatchSize(2000);
  return view;
}

}  // namespace

TListView1::TListView1(QWidget* parent) : QStackedWidget(parent) {
  setObjectName(QStringLiteral("ListView1"));
  report_ = new QTreeView(this);
  report_->setObjectName(QStringLiteral("ReportView"));
  setUpCommon(report_);
  report_->setRootIsDecorated(false);
  report_->setItemsExpandable(false);
  report_->setUniformRowHeights(true);
  report_->setAllColumnsShowFocus(true);
  report_->setIconSize(QSize(16, 16));
  report_->header()->setStretchLastSection(false);

  icon_ =
      makeListView("IconView", QListView::IconMode, QListView::LeftToRight, QSize(23, 30), this);
  icon_->setGridSize(QSize(110, 64));
  icon_->setWordWrap(true);
  list_ = makeListView("ListModeView", QListView::ListMode, QListView::TopToBottom, QSize(16, 16),
                       this);
  smallIcon_ = makeListView("SmallIconView", QListView::ListMode, QListView::LeftToRight,
                            QSize(16, 16), this);
  smallIcon_->setGridSize(QSize(180, 20));

  for (QAbstractItemView* v : views()) {
    addWidget(v);
    v->viewport()->installEventFilter(this);
    connect(v, &QWidget::customContextMenuRequested, this,
            [this, v](QPoint p) { emit popupRequested(v->viewport()->mapToGlobal(p)); });
  }
  setCurrentWidget(report_);
}

// Setting a model makes each view create a selection model of its own, which the shared one
// replaces and which is then deleted here. The test spares the shared one when a view already uses
// it, as when the same model is set again.
void TListView1::setModel(QAbstractItemModel* model, QItemSelectionModel* selection) {
  for (QAbstractItemView* v : views()) {
    v->setModel(model);
    QItemSelectionModel* own = v->selectionModel();
    v->setSelectionModel(selection);
    if (own != selection) delete own;
  }
  // The header has no sections to size until the model is set.
  for (std::size_t c = 0; c < kListColumns.size(); ++c) {
    report_->setColumnWidth(static_cast<int>(c), kListColumns[c].width);
  }
}

QAbstractItemView* TListView1::view(TViewStyle style) const {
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

QAbstractItemView* TListView1::currentView() const {
  return view(style_);
}

// The focus is read before style_ changes, because currentView follows style_. The current index
// is shared, so the new page can scroll to the row the old one was on.
void TListView1::setViewStyle(TViewStyle style) {
  const bool hadFocus = currentView()->hasFocus();
  style_ = style;
  QAbstractItemView* shown = currentView();
  setCurrentWidget(shown);
  if (shown->selectionModel() && shown->selectionModel()->currentIndex().isValid()) {
    shown->scrollTo(shown->selectionModel()->currentIndex());
  }
  if (hadFocus) shown->setFocus();
}

// The point is in the current view's viewport coordinates; -1 means that no item is there.
int TListView1::rowAt(QPoint point) const {
  const QModelIndex index = currentView()->indexAt(point);
  return index.isValid() ? index.row() : -1;
}

void TListView1::setAcceptFileDrops(bool accept) {
  acceptDrops_ = accept;
  for (QAbstractItemView* v : views()) {
    v->setAcceptDrops(accept);
    v->viewport()->setAcceptDrops(accept);
  }
}

// Signals go out before the view handles the event, so a slot called directly by mouseDown still
// sees the selection from before the press.
bool TListView1::eventFilter(QObject* watched, QEvent* event) {
  if (watched != currentView()->viewport()) return QStackedWidget::eventFilter(watched, event);
  switch (event->type()) {
    // Any button gives mouseDown, but only the left one gives clicked. A left double click
    // therefore emits mouseDown, clicked, mouseDown, doubleClicked, clicked.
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
      // Drag enter and move events both derive from QDropEvent, so one cast serves both. Returning
      // true keeps the event from the view, whose own drag handling is switched off.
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
