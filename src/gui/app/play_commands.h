#pragma once

#include <span>

#include "core/document/document.h"
#include "gui/kit/command_binding.h"
#include "gui/kit/command_context.h"
#include "gui/kit/playlist_view.h"
#include "platform/opener.h"

namespace tunevine {

// Hands a row's file to the desktop to play: the menu item, and a double-click on the list.
// When the desktop cannot open a file handed to the opener (a row's, or the manual), the
// error box says why.
class TPlayCommands {
 public:
  explicit TPlayCommands(const TCommandContext& context);
  ~TPlayCommands();
  TPlayCommands(const TPlayCommands&) = delete;
  TPlayCommands& operator=(const TPlayCommands&) = delete;

  static std::span<const TCommand<TPlayCommands>> commands();

  // The focused row's file, while any row is selected (the focused one need not be).
  void Playmusicfile1Click();
  // The file of the row under the point where a mouse button last went down on the list.
  void ListView1DblClick();

 private:
  TDocument& rows_;
  const TMouseDownPoint& mouseDown_;
  TPlaylistView& listView_;
  IOpener& opener_;
};

}  // namespace tunevine
