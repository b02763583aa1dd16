#pragma once

#include "core/app/rules_mode.h"

namespace tunevine {

// What the program remembers between runs, in the user's settings of organization
// "Tunevine", application "tunevine" (on Linux ~/.config/Tunevine/tunevine.conf).

// The mode chosen last; modern when none was saved.
TRulesMode savedRulesMode();
// Throws std::runtime_error when the settings cannot be written.
void saveRulesMode(TRulesMode mode);

}  // namespace tunevine
