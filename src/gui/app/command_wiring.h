#pragma once

#include <functional>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "gui/app/command_table.h"

namespace tunevine {

// The command tables together with the pending marks, as the window's wiring reads them.
struct TCommandTables {
  const std::vector<TMenuSpec>& mainMenu;
  const std::vector<TPopupItemSpec>& popupMenu;
  const std::vector<TToolBarSpec>& toolBars;
  std::span<const TPendingCommand> pending;
};

// The window's tables.
TCommandTables windowCommandTables();

// What is wrong with the wiring of the tables to the handlers that the classes bind, one
// sentence each; empty when nothing is. Every enabled item runs a handler; every handler an
// item names is bound or pending, never both; every pending mark and every binding belongs
// to an item; item names and shortcuts are unique; pop-up items and tool buttons name
// command items of the main menu.
std::vector<std::string> commandWiringFaults(const TCommandTables& tables,
                                             const std::set<std::string, std::less<>>& bound);

// Whether a main-menu command item is enabled: never when the table disables it, not while
// its command is pending and shown disabled, nothing while a long job runs, and not when
// the command has nothing to work on by the window's own state (available false: "Undo
// rename" with no batch to take back).
bool commandEnabled(const TMenuItemSpec& item, std::span<const TPendingCommand> pending, bool busy,
                    bool available = true);

// The pending mark of a handler, or null.
const TPendingCommand* pendingMark(std::span<const TPendingCommand> pending,
                                   std::string_view handler);

// Every command and radio item of the main menu, submenus walked, in table order.
void forEachCommandItem(const std::vector<TMenuSpec>& menus,
                        const std::function<void(const TMenuItemSpec&)>& visit);
// Every item of the context menu that runs a twin, submenus walked, in table order.
void forEachPopupCommandItem(const std::vector<TPopupItemSpec>& items,
                             const std::function<void(const TPopupItemSpec&)>& visit);

}  // namespace tunevine
