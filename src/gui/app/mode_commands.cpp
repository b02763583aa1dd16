/*
 * Switches the rules mode in the shared run state, passes it to the callback and saves it for the
 * next run.
 */
#include "gui/app/mode_commands.h"

#include <array>

#include "gui/app/program_settings.h"

namespace tunevine {

TModeCommands::TModeCommands(const TCommandContext& context, std::function<void(TRulesMode)> shown)
    : state_(context.state), shown_(std::move(shown)) {
  // The callback is not called yet: show() does that once the menus exist.
  state_.mode = savedRulesMode();
}

std::span<const TCommand<TModeCommands>> TModeCommands::commands() {
  static constexpr std::array<TCommand<TModeCommands>, 1> table = {{
      {"Historicmode1Click", &TModeCommands::Historicmode1Click},
  }};
  return table;
}

void TModeCommands::Historicmode1Click() {
  const TRulesMode chosen =
      state_.mode == TRulesMode::historic ? TRulesMode::modern : TRulesMode::historic;
  // Set and shown before saving, because saveRulesMode throws when the settings cannot be written.
  state_.mode = chosen;
  show();
  saveRulesMode(chosen);  // a failure is reported; the mode holds for this run all the same
}

void TModeCommands::show() const {
  if (shown_) shown_(state_.mode);
}

}  // namespace tunevine
