/*
 * Answers the two Help commands, opening the manual if findUserManual finds one and otherwise
 * showing an error box with the path, and offers both by name through a table.
 */
#include "gui/app/help_commands.h"

#include <QCoreApplication>
#include <array>

#include "gui/app/user_manual.h"
#include "platform/qt/native_text.h"

namespace tunevine {

std::span<const TCommand<THelpCommands>> THelpCommands::commands() {
  using T = THelpCommands;
  // Static, because the returned span points into the table and outlives the call.
  static constexpr std::array<TCommand<T>, 2> table = {{
      {"Contents1Click", &T::Contents1Click},
      {"About1Click", &T::About1Click},
  }};
  return table;
}

void THelpCommands::Contents1Click() {
  if (const std::optional<std::string> manual = findUserManual()) {
    opener_.executefile(*manual);
    return;
  }
  showErrorBox(dialogs_,
               "The user manual is not installed: " +
                   pathFromQString(userManualPath(QCoreApplication::applicationDirPath())));
}

void THelpCommands::About1Click() {
  showInformationBox(dialogs_, "About Tunevine", aboutText());
}

}  // namespace tunevine
