/*
 * Uses a flag to add the removed categories just once.
 */
#include "core/wizard/refresh_wizard_state.h"

namespace tunevine {

void TRefreshWizardState::firstActivation() {
  if (completed_) return;
  completed_ = true;
  addRemovedCategories(available);
}

}  // namespace tunevine
