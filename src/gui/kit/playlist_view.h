#pragma once

#include <QAbstractItemView>
#include <QList>
#include <QListView>
#include <QStackedWidget>
#include <QTreeView>
#include <QUrl>
#include <array>

namespace tunevine {

enum class TViewStyle { vsIcon, vsList, vsReport, vsSmallIcon };

// The list control: four views of one model, sharing one selection model, of which one is
// shown. It reports the mouse and drop events of whichever view is shown, in the
// coordinates of that view's client area.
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

 signals:
  void mouseDown(QPoint point);
  // A move of the list's own (see TListMouseMoves), in the shown view's client area.
  void mouseMove(Qt::MouseButtons buttons, QPoint point);
  void clicked();
  void doubleClicked();
  void filesDropped(const QList<QUrl>& urls);
  void popupRequested(QPoint globalPoint);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  void fitItemSizes();
  // The header's menu: a check item per column that shows or hides it.
  void showColumnMenu(QPoint at);
  std::array<QAbstractItemView*, 4> views() const { return {icon_, list_, report_, smallIcon_}; }

  QTreeView* report_;
  QListView* list_;
  QListView* icon_;
  QListView* smallIcon_;
  TViewStyle style_ = TViewStyle::vsReport;
  bool acceptDrops_ = false;
};

}  // namespace tunevine
