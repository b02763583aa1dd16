/*
 * Walks the menu, pop-up and tool bar tables and compares them with the handler names that classes
 * bind. One recursive walk serves both the main menu and the context menu. The fault check runs in
 * passes that share local sets: the main-menu pass fills them, and the later passes look up
 * pending marks, bindings, pop-up items and tool buttons in them. The window uses the same walks
 * and the pending lookup again to enable its actions.
 */
#include "gui/app/command_wiring.h"

#include <map>

namespace tunevine {

namespace {

// Every command or radio item of a menu table, submenus walked, in table order.
template <class TItem>
void visitCommands(const std::vector<TItem>& items,
                   const std::function<void(const TItem&)>& visit) {
  // TItem is deduced from both arguments, so callers must pass a std::function of the exact item
  // type; a bare lambda would not compile here.
  for (const TItem& item : items) {
    if (item.kind == TItemKind::submenu) {
      // Only the children are visited; the submenu's own entry never reaches the visitor.
      visitCommands(item.children, visit);
    } else if (item.kind != TItemKind::separator) {
      visit(item);
    }
  }
}

std::string quoted(std::string_view text) {
  return "\"" + std::string(text) + "\"";
}

}  // namespace

TCommandTables windowCommandTables() {
  // The struct holds references and a span, so the result is usable only as long as the tables it
  // points at.
  return {mainMenuTable(), popupMenuTable(), toolBarTable(), pendingCommands()};
}

void forEachCommandItem(const std::vector<TMenuSpec>& menus,
                        const std::function<void(const TMenuItemSpec&)>& visit) {
  for (const TMenuSpec& menu : menus) visitCommands(menu.items, visit);
}

void forEachPopupCommandItem(const std::vector<TPopupItemSpec>& items,
                             const std::function<void(const TPopupItemSpec&)>& visit) {
  visitCommands(items, visit);
}

const TPendingCommand* pendingMark(std::span<const TPendingCommand> pending,
                                   std::string_view handler) {
  for (const TPendingCommand& mark : pending) {
    // The result points into the caller's span; with duplicate marks the first one wins.
    if (mark.handler == handler) return &mark;
  }
  return nullptr;
}

bool commandEnabled(const TMenuItemSpec& item, std::span<const TPendingCommand> pending, bool busy,
                    bool available) {
  if (!item.enabled || busy || !available) return false;
  const TPendingCommand* mark = pendingMark(pending, item.handler);
  // A pending item with shownEnabled set stays enabled, although TForm1::runHandler returns before
  // running it.
  return mark == nullptr || mark->shownEnabled;
}

std::vector<std::string> commandWiringFaults(const TCommandTables& tables,
                                             const std::set<std::string, std::less<>>& bound) {
  std::vector<std::string> faults;
  std::set<std::string, std::less<>> commandItems;
  std::set<std::string, std::less<>> named;
  // Maps each shortcut to the first item that has it, so three items on one shortcut give two
  // faults, both naming the first.
  std::map<std::string, std::string, std::less<>> shortcuts;
  std::set<std::string, std::less<>> itemNames;

  auto nameOnce = [&](std::string_view name) {
    if (!itemNames.emplace(name).second) faults.push_back("two items are named " + quoted(name));
  };
  for (const TMenuSpec& menu : tables.mainMenu) {
    nameOnce(menu.name);
    // A separate walk, because visitCommands skips submenu entries and their names must be unique
    // too. It is a std::function so that it can call itself.
    std::function<void(const std::vector<TMenuItemSpec>&)> names =
        [&](const std::vector<TMenuItemSpec>& items) {
          for (const TMenuItemSpec& item : items) {
            if (item.kind == TItemKind::separator) continue;
            nameOnce(item.name);
            if (item.kind == TItemKind::submenu) names(item.children);
          }
        };
    names(menu.items);
  }
  forEachPopupCommandItem(tables.popupMenu,
                          [&](const TPopupItemSpec& item) { nameOnce(item.name); });

  forEachCommandItem(tables.mainMenu, [&](const TMenuItemSpec& item) {
    commandItems.emplace(item.name);
    if (!item.shortcut.empty()) {
      const auto [at, added] = shortcuts.emplace(item.shortcut, item.name);
      if (!added) {
        faults.push_back("items " + quoted(at->second) + " and " + quoted(item.name) +
                         " share the shortcut " + quoted(item.shortcut));
      }
    }
    if (item.handler.empty()) {
      // A disabled item may lack a handler; it skips the binding checks but still counts as a
      // command item.
      if (item.enabled) faults.push_back("item " + quoted(item.name) + " runs no handler");
      return;
    }
    named.emplace(item.handler);
    const bool isBound = bound.contains(item.handler);
    const bool isPending = pendingMark(tables.pending, item.handler) != nullptr;
    if (!isBound && !isPending) {
      faults.push_back("handler " + quoted(item.handler) + " of item " + quoted(item.name) +
                       " is bound by no class and not pending");
    } else if (isBound && isPending) {
      // runHandler stops at the pending mark, so a bound handler that keeps its mark would never
      // run.
      faults.push_back("handler " + quoted(item.handler) + " is bound but still marked pending");
    }
  });

  for (const TPendingCommand& mark : tables.pending) {
    // This needs the complete set of named handlers, so it must follow the main-menu pass.
    if (!named.contains(mark.handler)) {
      faults.push_back("pending handler " + quoted(mark.handler) + " belongs to no item");
    }
  }
  for (const std::string& handler : bound) {
    if (!named.contains(handler)) {
      faults.push_back("handler " + quoted(handler) + " is bound but belongs to no item");
    }
  }
  forEachPopupCommandItem(tables.popupMenu, [&](const TPopupItemSpec& item) {
    // The lookup is by item name, not by handler, and a submenu's name does not count.
    if (!commandItems.contains(item.runs)) {
      faults.push_back("pop-up item " + quoted(item.name) + " runs " + quoted(item.runs) +
                       ", no command item of the main menu");
    }
  });
  for (const TToolBarSpec& bar : tables.toolBars) {
    for (std::string_view button : bar.buttons) {
      if (button != "|" && !commandItems.contains(button)) {
        faults.push_back("tool button " + quoted(button) + " of " + quoted(bar.name) +
                         " runs no command item of the main menu");
      }
    }
  }
  return faults;
}

}  // namespace tunevine
