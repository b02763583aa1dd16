/*
 * Binds the name refreshlist1Click to a handler that runs the wizard's modal loop and returns once
 * it closes.
 */
#include "gui/wizard/wizard_commands.h"

#include <array>

#include "gui/wizard/form4.h"

namespace tunevine {

std::span<const TCommand<TWizardCommands>> TWizardCommands::commands() {
  // Static, because the returned span only points at it.
  static constexpr std::array<TCommand<TWizardCommands>, 1> table = {{
      {"refreshlist1Click", &TWizardCommands::refreshlist1Click},
  }};
  return table;
}

void TWizardCommands::refreshlist1Click() {
  wizard_.exec();
}

}  // namespace tunevine
