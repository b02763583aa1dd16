#pragma once

#include <QAbstractItemView>
#include <QList>
#include <QListView>
#include <QStackedWidget>
#include <QTimer>
#include <QTreeView>
#include <QUrl>
#include <array>
#include <cstddef>
#include <optional>

namespace tunevine {

class TDropLine;

enum class TViewStyle { vsIcon, vsList, vsReport, vsSmallIcon };

// The list control: four views of one model, sharing one selection model, of which one is
// shown. It reports the mouse and drop events of whichever view is shown, in the
// coordinates of that view's client area, and where between the rows a drop lands, with a
// line there while something that may be dropped is held over the list.
class TPlaylistView : public QStackedWidget {
  Q_OBJECT

 public:
  explicit TPlaylistView(QWidget* parent = nullptr);

  // All views show the model; the selection model is shared, so marks survive a switch.
  void setModel(QAbstractItemModel* model, QItemSelectionModel* selection);

  void setViewStyle(TViewStyle style);
  TViewStyle viewStyle() const { return style_; }
  QAbstractItemView* currentView() const;
  QAbstractItemView* view(TViewStyle style) const;

  // The row under a point of the shown view's client area, or -1.
  int rowAt(QPoint point) const;
  // Scrolls the shown view so that the row is in sight.
  void showRow(int row);

  // Hides a row in every view (the filter box), or shows it again.
  void setRowHidden(int row, bool hidden);
  bool isRowHidden(int row) const;

  // The report view, whose header the user arranges (widths, order, hidden columns).
  QTreeView* reportView() const { return report_; }

  // Dropped files are taken while this is on (the drop road of the window).
  void setAcceptFileDrops(bool accept);
  bool acceptsFileDrops() const { return acceptDrops_; }
  // While the list's own rows are dragged out of it: a drop of that drag back on the list is
  // taken as a move of the rows (rowsDropped), whether or not files are taken. The drag is
  // told by rowsDragFormat(), which a drag of the rows carries beside their files' URLs.
  void setOwnRowsDragged(bool dragged);
  bool ownRowsDragged() const { return ownRowsDragged_; }
  static QString rowsDragFormat();

  // Where rows dropped at a point of the shown view's client area go: before the row of
  // the returned place, which is the model's row count for the end. Over a row, before it
  // when the point is in its first half (the upper one, or the left one where the items run
  // in lines from left to right), else after it; between items, after the one before the
  // point in their order; below the last row, at the end.
  std::size_t dropPlaceAt(QPoint point) const;

  // The report view's header shows that the rows were put in order by a column, until they
  // come, go or change places otherwise (a reset, an insertion, a reorder).
  void showSortIndicator(int column, Qt::SortOrder order);
  struct TColumnOrder {
    int column;
    Qt::SortOrder order;
  };
  std::optional<TColumnOrder> sortIndicator() const { return sortShown_; }

 signals:
  void mouseDown(QPoint point);
  // A move of the list's own (see TListMouseMoves), in the shown view's client area.
  void mouseMove(Qt::MouseButtons buttons, QPoint point);
  void doubleClicked();
  // Files dropped on the list, to go before the row at place `before` (see dropPlaceAt).
  void filesDropped(const QList<QUrl>& urls, std::size_t before);
  // The list's own dragged rows dropped back on it, to go before the row at place `before`.
  // The drop is answered with no action, so the drag itself reports nothing done.
  void rowsDropped(std::size_t before);
  void popupRequested(QPoint globalPoint);
  // A click on a column's heading in the report view.
  void columnClicked(int column);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  void fitItemSizes();
  void hideSortIndicator();
  enum class TDropKind { none, files, ownRows };
  TDropKind dropKindOf(const QDropEvent& event) const;
  // The drag held over the shown view: the line at its place, and scrolling the view while
  // it is held near an edge that has more rows beyond it.
  void dragHeldAt(QPoint point);
  void dragGone();
  void scrollTowardsDrag();
  // -1 or 1 when a drag held at the point scrolls the shown view that way, else 0.
  int scrollStepTowards(QPoint point) const;
  // The line between rows at the place dropPlaceAt gives, in the view's client area.
  QRect dropLineAt(QPoint point) const;
  // The header's menu: a check item per column that shows or hides it.
  void showColumnMenu(QPoint at);
  // In the order of TViewStyle.
  std::array<QAbstractItemView*, 4> views() const { return {icon_, list_, report_, smallIcon_}; }

  QTreeView* report_;
  QListView* list_;
  QListView* icon_;
  QListView* smallIcon_;
  std::array<TDropLine*, 4> dropLines_{};  // one per view, in views()' order
  TViewStyle style_ = TViewStyle::vsReport;
  bool acceptDrops_ = false;
  bool ownRowsDragged_ = false;
  std::optional<TColumnOrder> sortShown_;
  QTimer dragScroll_;
  QPoint dragPoint_;
};

}  // namespace tunevine
