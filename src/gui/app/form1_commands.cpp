// Builds the menus, the context menu and the tool bars of the main window from the
// command tables.
#include <QActionGroup>
#include <QMenuBar>
#include <QToolBar>
#include <QToolButton>

#include "gui/app/form1.h"
#include "gui/app/tool_icons.h"

namespace tunevine {

namespace {

// Takes the length from the view, so the characters need no terminating null. Each byte becomes
// one character (Latin-1), so table texts in UTF-8 with characters beyond ASCII would come out
// wrong.
QString text(std::string_view s) {
  return QString::fromLatin1(s.data(), static_cast<qsizetype>(s.size()));
}

}  // namespace

// Finds a command by object name among the window's direct children, where addMenuItems puts its
// actions. The context menu's items belong to their menus, so they are never found here. An
// unknown name gives null.
QAction* TForm1::action(std::string_view name) const {
  return findChild<QAction*>(text(name), Qt::FindDirectChildrenOnly);
}

void TForm1::buildMainMenu() {
  QMenuBar* bar = menuBar();
  bar->setObjectName(QStringLiteral("MainMenu1"));
  for (const TMenuSpec& spec : mainMenuTable()) {
    QMenu* menu = bar->addMenu(text(spec.title));
    menu->setObjectName(text(spec.name));
    addMenuItems(menu, spec.items);
  }
}

// Calls itself for each submenu. The radio group is local to one call, so the radio items of one
// menu exclude each other, even across a separator, but not those of a submenu.
void TForm1::addMenuItems(QMenu* menu, const std::vector<TMenuItemSpec>& items) {
  QActionGroup* radioGroup = nullptr;
  for (const TMenuItemSpec& spec : items) {
    switch (spec.kind) {
      case TItemKind::separator:
        menu->addSeparator();
        continue;
      case TItemKind::submenu: {
        QMenu* sub = menu->addMenu(text(spec.caption));
        sub->setObjectName(text(spec.name));
        sub->setEnabled(spec.enabled);
        addMenuItems(sub, spec.children);
        continue;
      }
      case TItemKind::command:
      case TItemKind::radio:
      case TItemKind::toggle:
        break;
    }
    // Actions belong to the window, so their shortcuts work whichever view has the focus.
    auto* item = new QAction(text(spec.caption), this);
    item->setObjectName(text(spec.name));
    // Hints show as tool tips only: nothing writes to the status bar's panels.
    item->setToolTip(spec.hint.empty() ? QString() : text(spec.hint));
    if (!spec.shortcut.empty()) item->setShortcut(QKeySequence(text(spec.shortcut)));
    item->setIcon(toolIcon(spec.name));
    // The icon is for the tool bars, which show this same action.
    item->setIconVisibleInMenu(false);
    if (spec.kind == TItemKind::radio) {
      if (!radioGroup) radioGroup = new QActionGroup(menu);
      item->setCheckable(true);
      item->setChecked(spec.checked);
      radioGroup->addAction(item);
    }
    if (spec.kind == TItemKind::toggle) item->setCheckable(true);
    // Only triggered runs the handler: a setChecked from code changes the mark without running the
    // command. The lambda keeps its own copy of the name.
    if (!spec.handler.empty()) {
      const std::string handler(spec.handler);
      connect(item, &QAction::triggered, this, [this, handler] { runHandler(handler); });
    }
    menu->addAction(item);
  }
}

void TForm1::buildPopupMenu() {
  PopupMenu1 = new QMenu(this);
  PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
  addPopupItems(PopupMenu1, popupMenuTable());
}

// Needs buildMainMenu to have run, since each twin is looked up here, once. Going through the
// twin's trigger also updates its check mark, as a choice in the main menu would.
void TForm1::addPopupItems(QMenu* menu, const std::vector<TPopupItemSpec>& items) {
  for (const TPopupItemSpec& spec : items) {
    if (spec.kind == TItemKind::separator) {
      menu->addSeparator();
    } else if (spec.kind == TItemKind::submenu) {
      QMenu* sub = menu->addMenu(text(spec.caption));
      sub->setObjectName(text(spec.name));
      addPopupItems(sub, spec.children);
    } else {
      auto* item = menu->addAction(text(spec.caption));
      item->setObjectName(text(spec.name));
      QAction* twin = action(spec.runs);
      // The item's only step: run its main-menu twin.
      connect(item, &QAction::triggered, twin, [twin] { twin->trigger(); });
    }
  }
}

void TForm1::buildToolBars() {
  for (const TToolBarSpec& spec : toolBarTable()) {
    auto* bar = new QToolBar(text(spec.name), this);
    // saveState and restoreState recognise a bar by its object name, so a renamed bar loses its
    // saved place.
    bar->setObjectName(text(spec.name));
    bar->setIconSize(QSize(16, 16));
    bar->setMovable(false);
    bar->setFloatable(false);
    bar->setStyleSheet(QStringLiteral("QToolBar { border: 0px; }"));
    // The break has to come before the bar it moves to a new row.
    if (spec.rowBreak) addToolBarBreak();
    addToolBar(bar);
    for (std::string_view name : spec.buttons) {
      if (name == "|") {
        bar->addSeparator();
        continue;
      }
      // The button shares the main menu's action, and with it the enabled state, check mark and
      // handler, so the menu must be built first.
      QAction* item = action(name);
      bar->addAction(item);
      if (auto* button = qobject_cast<QToolButton*>(bar->widgetForAction(item))) {
        button->setObjectName(QStringLiteral("ToolButton_") + text(name));
        button->setAutoRaise(true);
        button->setFixedWidth(25);
      }
    }
  }
}

}  // namespace tunevine
