#pragma once

#include <span>
#include <string_view>
#include <vector>

namespace tunevine {

// The window's commands as data: the main menu, the context menu and the tool bars are
// built from these tables by one loop each, and tested as data.

// A toggle is a checkable item on its own; its handler decides what it shows checked.
enum class TItemKind { command, radio, toggle, separator, submenu };

struct TMenuItemSpec {
  TItemKind kind = TItemKind::command;
  std::string_view name;      // the object name of the action (or submenu)
  std::string_view caption;   // with its & mnemonic
  std::string_view hint;      // tool tip and status tip; empty for none
  std::string_view shortcut;  // portable text ("Ctrl+Alt+S"); empty for none
  std::string_view handler;   // the handler the item runs; empty for none
  bool enabled = true;
  bool checked = false;                 // radio items: checked at start
  std::vector<TMenuItemSpec> children;  // submenus
};

struct TMenuSpec {
  std::string_view name;
  std::string_view title;
  std::vector<TMenuItemSpec> items;
};

// A context-menu item runs the main-menu item named in runs, and nothing else.
struct TPopupItemSpec {
  TItemKind kind = TItemKind::command;
  std::string_view name;
  std::string_view caption;
  std::string_view runs;
  std::vector<TPopupItemSpec> children;
};

// Buttons from left to right; "|" stands for a separator. Bars with rowBreak start a new
// row of the tool bar holder.
struct TToolBarSpec {
  std::string_view name;
  bool rowBreak = false;
  std::vector<std::string_view> buttons;
};

// A command whose item stands in the tables while its handler is not built yet: the item
// runs nothing. shownEnabled: whether the item looks as it will once built, or stays
// disabled until then. Building the command means binding its handler in a handler class's
// table and taking its line out of this one.
struct TPendingCommand {
  std::string_view handler;
  bool shownEnabled = true;
};

const std::vector<TMenuSpec>& mainMenuTable();
const std::vector<TPopupItemSpec>& popupMenuTable();
const std::vector<TToolBarSpec>& toolBarTable();
std::span<const TPendingCommand> pendingCommands();

}  // namespace tunevine
