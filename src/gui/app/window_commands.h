#pragma once

#include <QMainWindow>
#include <span>

#include "gui/kit/command_binding.h"
#include "gui/kit/command_context.h"
#include "gui/kit/playlist_view.h"

namespace tunevine {

// The commands on the window itself: Exit and the list views.
class TWindowCommands {
 public:
  explicit TWindowCommands(const TCommandContext& context);

  static std::span<const TCommand<TWindowCommands>> commands();

  void Exit1Click();
  void Icon1Click() { showViewStyle(TViewStyle::vsIcon, "Icon1"); }
  void List1Click() { showViewStyle(TViewStyle::vsList, "List1"); }
  void Report1Click() { showViewStyle(TViewStyle::vsReport, "Report1"); }
  void SmallIcon1Click() { showViewStyle(TViewStyle::vsSmallIcon, "SmallIcon1"); }
  // The items of the disabled "Browser view" submenu, which do nothing.
  void Icon2Click() {}
  void List2Click() {}
  void Report2Click() {}
  void Smallicons1Click() {}

 private:
  // Shows the style and checks its item of the "&List view" submenu alone.
  void showViewStyle(TViewStyle style, const char* itemName);

  QWidget& window_;
  TPlaylistView& listView_;
};

}  // namespace tunevine
