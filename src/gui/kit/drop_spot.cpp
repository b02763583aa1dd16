#include "gui/kit/drop_spot.h"

#include <QListView>
#include <QPainter>
#include <algorithm>
#include <optional>

namespace tunevine {

TDropLine::TDropLine(QWidget* viewport) : QWidget(viewport) {
  setObjectName(QStringLiteral("DropLine"));
  setAttribute(Qt::WA_TransparentForMouseEvents);
  hide();
}

void TDropLine::showAt(QRect line) {
  vertical_ = line.height() > line.width();
  QRect at = vertical_ ? line.adjusted(-kBar, 0, kBar, 0) : line.adjusted(0, -kBar, 0, kBar);
  // At the first row's top (or beside the first icon) the line stays in sight whole.
  const QRect area = parentWidget()->rect();
  at.moveTo(std::clamp(at.x(), 0, std::max(0, area.width() - at.width())),
            std::clamp(at.y(), 0, std::max(0, area.height() - at.height())));
  setGeometry(at);
  show();
  raise();
}

void TDropLine::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  const QColor color = palette().color(QPalette::Highlight);
  const QRect all = rect();
  if (vertical_) {
    painter.fillRect(QRect(kBar, 0, kThickness, all.height()), color);
    painter.fillRect(QRect(0, 0, all.width(), kThickness), color);
    painter.fillRect(QRect(0, all.height() - kThickness, all.width(), kThickness), color);
  } else {
    painter.fillRect(QRect(0, kBar, all.width(), kThickness), color);
    painter.fillRect(QRect(0, 0, kThickness, all.height()), color);
    painter.fillRect(QRect(all.width() - kThickness, 0, kThickness, all.height()), color);
  }
}

namespace {

// How one view lays out its items, for the place of a drop.
struct TLayout {
  const QAbstractItemView* view;
  int rows;
  // The items run in lines from left to right (the icon views), rather than one under the
  // other (the report, and the list view's columns).
  bool across;
  bool report;
  int reportWidth;  // the report's rows' width; 0 in the other views
};

QRect lineBeside(const TLayout& layout, const QRect& item, bool before) {
  constexpr int t = TDropLine::kThickness;
  if (layout.across) {
    const int x = before ? item.left() : item.right() + 1;
    return {x - t / 2, item.top(), t, item.height()};
  }
  const int y = before ? item.top() : item.bottom() + 1;
  if (layout.reportWidth > 0) return {0, y - t / 2, layout.reportWidth, t};
  return {item.left(), y - t / 2, item.width(), t};
}

// Before or after the item at, whose rectangle is item.
TDropSpot spotBy(const TLayout& layout, const QModelIndex& at, const QRect& item, bool before) {
  return {static_cast<std::size_t>(at.row()) + (before ? 0 : 1), lineBeside(layout, item, before)};
}

// Over an item (in the report, anywhere along its row, past the last column too).
std::optional<TDropSpot> spotOverItem(const TLayout& layout, QPoint point) {
  QModelIndex at = layout.view->indexAt(point);
  if (!at.isValid() && layout.report) at = layout.view->indexAt(QPoint(0, point.y()));
  if (!at.isValid()) return std::nullopt;
  const QRect item = layout.view->visualRect(at);
  // By the half of it the point is in.
  const bool before = layout.across ? point.x() < item.center().x() : point.y() < item.center().y();
  return spotBy(layout, at, item, before);
}

// Between the items of the list and icon views, whose grid cells reach past them: the nearest
// item along the point's line of them (leftwards first, then rightwards; upwards, then
// downwards in the list view's columns) decides. A point below the items of a cell of the
// icon views is in that cell's line, so the search there also starts from higher up, within
// one cell.
std::optional<TDropSpot> spotBetweenItems(const TLayout& layout, QPoint point) {
  const QSize grid = static_cast<const QListView*>(layout.view)->gridSize();
  const QPoint along = layout.across ? QPoint(4, 0) : QPoint(0, 4);
  const int alongSteps = (layout.across ? grid.width() : grid.height()) / 4 + 1;
  const int upSteps = layout.across ? grid.height() / 4 + 1 : 1;
  for (int up = 0; up < upSteps; ++up) {
    const QPoint onLine = point - QPoint(0, 4 * up);
    for (int sign : {-1, 1}) {
      for (int step = 1; step <= alongSteps; ++step) {
        const QModelIndex near = layout.view->indexAt(onLine + along * (sign * step));
        if (!near.isValid()) continue;
        const QRect item = layout.view->visualRect(near);
        if (layout.across && point.y() >= item.top() + grid.height()) continue;
        return spotBy(layout, near, item, sign > 0);
      }
    }
  }
  return std::nullopt;
}

// Below (or past) the last row: the end, shown after the last row in sight.
TDropSpot spotAtTheEnd(const TLayout& layout, QPoint point) {
  TDropSpot end{static_cast<std::size_t>(layout.rows), {}};
  const QAbstractItemView* view = layout.view;
  if (layout.rows == 0) {
    end.line = {0, 0, view->viewport()->width(), TDropLine::kThickness};
  } else if (layout.report) {
    const int step = std::max(1, view->sizeHintForRow(0) / 2);
    for (int y = point.y(); y >= 0; y -= step) {
      const QModelIndex last = view->indexAt(QPoint(0, y));
      if (last.isValid()) {
        end.line = lineBeside(layout, view->visualRect(last), false);
        break;
      }
    }
  } else {
    const QRect last = view->visualRect(view->model()->index(layout.rows - 1, 0));
    if (last.isValid()) end.line = lineBeside(layout, last, false);
  }
  return end;
}

}  // namespace

TDropSpot dropSpotAt(const QAbstractItemView* view, QPoint point, bool report) {
  const QAbstractItemModel* model = view->model();
  const auto* list = qobject_cast<const QListView*>(view);
  const TLayout layout{view, model ? model->rowCount() : 0,
                       list && list->flow() == QListView::LeftToRight, report,
                       report ? view->viewport()->width() : 0};
  if (auto over = spotOverItem(layout, point)) return *over;
  if (!report && layout.rows > 0) {
    if (auto between = spotBetweenItems(layout, point)) return *between;
  }
  return spotAtTheEnd(layout, point);
}

}  // namespace tunevine
