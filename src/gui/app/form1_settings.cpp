// What the main window keeps from one run to the next: its place, the view, the report
// view's columns, the dialogs' folders, the sort keys and the recent lists.
#include <QGuiApplication>
#include <QHeaderView>
#include <QMenu>
#include <QScreen>
#include <QTreeView>

#include "core/document/track_field.h"
#include "core/files/file_exists.h"
#include "gui/app/form1.h"
#include "platform/qt/native_text.h"

namespace tunevine {

namespace {

constexpr const char* kViewItems[] = {"Icon1", "List1", "Report1", "SmallIcon1"};

// A place the user can reach: some part of its title bar on a screen there is now.
bool onSomeScreen(const QRect& place) {
  const QRect titleBar(place.topLeft(), QSize(place.width(), 30));
  for (const QScreen* screen : QGuiApplication::screens()) {
    if (screen->availableGeometry().intersects(titleBar)) return true;
  }
  return false;
}

}  // namespace

void TForm1::attachSettings(std::unique_ptr<TWindowSettings> settings) {
  settings_ = std::move(settings);
  folders_.setSettings(settings_.get());
  restoreSettings();
}

void TForm1::restoreSettings() {
  restoreWindowPlace();
  if (const std::optional<TViewStyle> style = settings_->viewStyle()) {
    runHandler(std::string(kViewItems[static_cast<int>(*style)]) + "Click");
  }
  QHeaderView* header = ListView1->reportView()->header();
  const int count = header->count();
  if (const std::optional<TColumnLayout> columns = settings_->columns(count)) {
    for (int c = 0; c < count; ++c) {
      header->resizeSection(c, columns->widths[c]);
      header->setSectionHidden(c, columns->hidden[c]);
    }
    // Each column to its place, from the first place on, so that one move never undoes
    // the place an earlier one gave.
    for (int place = 0; place < count; ++place) {
      for (int c = 0; c < count; ++c) {
        if (columns->visualOrder[c] == place) header->moveSection(header->visualIndex(c), place);
      }
    }
  }
  if (const std::optional<std::vector<TSortKey>> keys = settings_->sortKeys()) {
    sort_.setLastKeys(*keys);
  }
  recent_ = TRecentLists(settings_->recentLists());
  rebuildRecentMenu();
}

void TForm1::restoreWindowPlace() {
  const std::optional<QRect> place = settings_->windowPlace();
  if (place && onSomeScreen(*place)) {
    move(place->topLeft());
    resize(place->size());
  } else if (place) {
    // Off every screen there is now (a monitor unplugged): the size alone is kept.
    resize(place->size());
  }
  const QByteArray bars = settings_->barsState();
  if (!bars.isEmpty()) restoreState(bars);
  if (settings_->maximized()) setWindowState(windowState() | Qt::WindowMaximized);
}

void TForm1::saveSettings() {
  if (!settings_) return;
  const QRect place = isMaximized() ? normalGeometry() : geometry();
  settings_->setWindow(QRect(pos(), place.size()), isMaximized(), saveState());
  settings_->setViewStyle(ListView1->viewStyle());
  const QHeaderView* header = ListView1->reportView()->header();
  TColumnLayout columns;
  for (int c = 0; c < header->count(); ++c) {
    columns.widths.push_back(header->sectionSize(c));
    columns.visualOrder.push_back(header->visualIndex(c));
    columns.hidden.push_back(header->isSectionHidden(c));
  }
  settings_->setColumns(columns);
  settings_->setSortKeys(sort_.lastKeys());
}

void TForm1::noteNamedList() {
  if (state_.listNamings == seenNamings_) return;
  seenNamings_ = state_.listNamings;
  // A list chosen in the open dialog that could not be read is not one to come back to.
  if (state_.ListFileName.empty() || !fileExists(state_.ListFileName)) return;
  recent_.add(state_.ListFileName);
  storeRecentLists();
}

void TForm1::storeRecentLists() {
  if (settings_) settings_->setRecentLists(recent_.names());
  rebuildRecentMenu();
}

void TForm1::rebuildRecentMenu() {
  auto* menu = findChild<QMenu*>(QStringLiteral("Recentlists1"));
  if (!menu) return;
  menu->clear();
  int number = 0;
  for (const std::string& name : recent_.names()) {
    ++number;
    // "&1 /music/rock.m3u": the number is the item's key; an & of the name stays an &.
    QString caption = pathToQString(name);
    caption.replace(QLatin1Char('&'), QStringLiteral("&&"));
    const QString key = number < 10 ? QStringLiteral("&%1 ").arg(number) : QStringLiteral("1&0 ");
    QAction* item = menu->addAction(key + caption);
    item->setObjectName(QStringLiteral("RecentList%1").arg(number));
    connect(item, &QAction::triggered, this, [this, name] {
      if (!jobs_.busy()) runGuarded([&] { openRecentList(name); });
    });
  }
  if (!recent_.names().empty()) menu->addSeparator();
  QAction* clear = menu->addAction(QStringLiteral("&Clear recent lists"));
  clear->setObjectName(QStringLiteral("ClearRecentLists1"));
  clear->setEnabled(!recent_.names().empty());
  connect(clear, &QAction::triggered, this, [this] {
    recent_.clear();
    storeRecentLists();
  });
}

void TForm1::openRecentList(const std::string& name) {
  if (!fileExists(name)) {
    recent_.remove(name);
    storeRecentLists();
    showErrorBox(dialogs_, "The list " + name +
                               " is no longer there; it has been taken out of the recent lists.");
    return;
  }
  listFiles_.openRecentList(name);
}

}  // namespace tunevine
