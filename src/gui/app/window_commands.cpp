/*
 * Binds handler names to the commands that close the window and switch the list's view style. The
 * style commands share one method, which changes the view first and the menu's check marks after.
 */
#include "gui/app/window_commands.h"

#include <QAction>
#include <array>
#include <string_view>

namespace tunevine {

TWindowCommands::TWindowCommands(const TCommandContext& context)
    : window_(context.mainWindow), listView_(context.listView) {}

std::span<const TCommand<TWindowCommands>> TWindowCommands::commands() {
  using T = TWindowCommands;
  // Static, because the returned span only points at the table.
  static constexpr std::array<TCommand<T>, 9> table = {{
      {"Exit1Click", &T::Exit1Click},
      {"Icon1Click", &T::Icon1Click},
      {"List1Click", &T::List1Click},
      {"Report1Click", &T::Report1Click},
      {"SmallIcon1Click", &T::SmallIcon1Click},
      {"Icon2Click", &T::Icon2Click},
      {"List2Click", &T::List2Click},
      {"Report2Click", &T::Report2Click},
      {"Smallicons1Click", &T::Smallicons1Click},
  }};
  return table;
}

void TWindowCommands::Exit1Click() {
  window_.close();
}

void TWindowCommands::showViewStyle(TViewStyle style, const char* itemName) {
  listView_.setViewStyle(style);
  for (const char* name : {"Icon1", "List1", "Report1", "SmallIcon1"}) {
    auto* item = window_.findChild<QAction*>(QString::fromLatin1(name), Qt::FindDirectChildrenOnly);
    // Compares the characters, not the pointers. With "List1" given, List1 is checked and the
    // other three are cleared; an item not found is skipped.
    if (item) item->setChecked(std::string_view(name) == itemName);
  }
}

}  // namespace tunevine
