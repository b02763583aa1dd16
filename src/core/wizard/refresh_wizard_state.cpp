#include "core/wizard/refresh_wizard_state.h"

namespace tunevine {

void TRefreshWizardState::FirstActivation() {
  if (completed_) return;
  completed_ = true;
  addRemovedCategories(ListV1);
}

}  // namespace tunevine
