#pragma once

#include <span>

#include "core/app/playlist_rows.h"
#include "core/app/run_state.h"
#include "gui/app/command_binding.h"
#include "gui/app/playlist_view.h"
#include "platform/dialogs.h"
#include "platform/opener.h"

namespace tunevine {

inline constexpr const char* kHelpFileName = "Tunevine Help.chm";

// Hands files to the desktop to open: a row's file to play (the menu item, and a
// double-click on the list) and the help file. When the desktop cannot open one, the error
// box says why.
class TPlayCommands {
 public:
  TPlayCommands(TPlaylistRows& rows, const TRunState& state, TPlaylistView& listView,
                IOpener& opener, IDialogs& dialogs);
  ~TPlayCommands();
  TPlayCommands(const TPlayCommands&) = delete;
  TPlayCommands& operator=(const TPlayCommands&) = delete;

  static std::span<const TCommand<TPlayCommands>> commands();

  // The focused row's file, while any row is selected (the focused one need not be).
  void Playmusicfile1Click();
  // The help file by its bare name, which the desktop looks for in the current folder.
  void About1Click();
  // The file of the row under the point where a mouse button last went down on the list.
  void ListView1DblClick();

 private:
  TPlaylistRows& rows_;
  const TRunState& state_;
  TPlaylistView& listView_;
  IOpener& opener_;
};

}  // namespace tunevine
