#pragma once

#include <QAbstractItemView>
#include <QPoint>
#include <QRect>
#include <QWidget>
#include <cstddef>

namespace tunevine {

// The line that shows where a drop lands: thin across the gap between two rows (or beside an
// item, where items run from left to right), with short bars at its ends so that it stands
// out from the rows' own lines. It lets the mouse and the drag through to the view.
class TDropLine : public QWidget {
 public:
  static constexpr int kThickness = 2;
  static constexpr int kBar = 3;  // what the end bars reach out on each side

  explicit TDropLine(QWidget* viewport);

  // The line itself, kThickness wide, in the viewport's coordinates.
  void showAt(QRect line);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  bool vertical_ = false;
};

// Where a drop at a point of a view lands (before the row of that place, the row count for
// the end), and the line that shows it.
struct TDropSpot {
  std::size_t before = 0;
  QRect line;  // empty when there is nothing to show it beside
};

// The spot of a point of the view's client area (see TPlaylistView::dropPlaceAt); report: the
// view is the report, whose rows are as wide as the view.
TDropSpot dropSpotAt(const QAbstractItemView* view, QPoint point, bool report);

}  // namespace tunevine
