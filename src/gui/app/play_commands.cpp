/*
 * Hands a row's location to the opener, and for as long as the object lives has the opener's
 * failures shown in an error box.
 */
#include "gui/app/play_commands.h"

#include <array>
#include <string>

#include "core/fileops/transfer_messages.h"
#include "platform/dialogs.h"

namespace tunevine {

TPlayCommands::TPlayCommands(const TCommandContext& context)
    : rows_(context.rows),
      mouseDown_(context.mouseDown),
      listView_(context.listView),
      opener_(context.platform.opener) {
  // The callback captures the dialogs' address, not this object, so the dialogs must outlive its
  // registration.
  opener_.setFailureReport(
      [dialogs = &context.dialogs](const std::string& path, const std::string& reason) {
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
  const TTrack* focused = rows_.focusedTrack();
  // Focus and selection are separate: with row 3 focused and only row 7 selected, row 3 is opened.
  if (focused == nullptr || rows_.selectedCount() == 0) return;
  opener_.executefile(std::string(focused->location()));
}

void TPlayCommands::ListView1DblClick() {
  const int row = listView_.rowAt(QPoint(mouseDown_.MouseDownX, mouseDown_.MouseDownY));
  // Below the last row rowAt gives -1, which the cast would turn into a huge index.
  if (row < 0) return;
  opener_.executefile(std::string(rows_.track(static_cast<std::size_t>(row)).location()));
}

}  // namespace tunevine
