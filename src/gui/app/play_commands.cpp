/*
 * Opens a playlist row's file through the opener, taking the row from the focus for the menu
 * command and from the last mouse-down point for a double-click. For its lifetime the object also
 * owns the opener's failure report.
 */
#include "gui/app/play_commands.h"

#include <array>
#include <string>

#include "core/fileops/transfer_messages.h"

namespace tunevine {

TPlayCommands::TPlayCommands(TPlaylistRows& rows, const TRunState& state, TPlaylistView& listView,
                             IOpener& opener, IDialogs& dialogs)
    : rows_(rows), state_(state), listView_(listView), opener_(opener) {
  // The lambda holds a pointer to dialogs, which must therefore outlive this object; the
  // destructor clears the report.
  opener_.setFailureReport(
      [dialogs = &dialogs](const std::string& path, const std::string& reason) {
        showErrorBox(*dialogs, "Cannot open " + quotedPath(path) + ": " + reason);
      });
}

TPlayCommands::~TPlayCommands() {
  opener_.setFailureReport(nullptr);
}

std::span<const TCommand<TPlayCommands>> TPlayCommands::commands() {
  using T = TPlayCommands;
  static constexpr std::array<TCommand<T>, 1> table = {{
      {"Playmusicfile1Click", &T::Playmusicfile1Click},
  }};
  return table;
}

void TPlayCommands::Playmusicfile1Click() {
  const TPlaylistRow* focused = rows_.FocusedRow();
  if (focused == nullptr || rows_.SelectedCount() == 0) return;
  opener_.executefile(std::string(focused->Location()));
}

void TPlayCommands::ListView1DblClick() {
  // The view emits mouseDown before doubleClicked, so the point can be stored in time. Blank space
  // gives -1.
  const int row = listView_.rowAt(QPoint(state_.MouseDownX, state_.MouseDownY));
  if (row < 0) return;
  opener_.executefile(std::string(rows_.Row(static_cast<std::size_t>(row)).Location()));
}

}  // namespace tunevine
