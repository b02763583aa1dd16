/*
 * Ends each drag at once in the way set beforehand, which stays in force for later drags until
 * another end is chosen. runDrag reads that setting only after whileDragging has run, so the
 * callback can still change how the current drag ends.
 */
#include "platform/scripted/scripted_drag_driver.h"

#include "core/dragdrop/data_object.h"

namespace tunevine {

std::optional<TDragLoopEnd> TScriptedDragDriver::runDrag(ole::TMyDataObject& data,
                                                         ole::TMyDropSource& /*source*/,
                                                         ole::TDword allowedEffect) {
  offered_.push_back(data.Names());
  allowed_.push_back(allowedEffect);
  if (whileDragging) whileDragging();
  // The allowed effect differs from drag to drag, so it is filled in here rather than stored in
  // end_.
  if (dropAllowedEffect_) return TDragLoopEnd{ole::kDRAGDROP_S_DROP, allowedEffect};
  return end_;
}

void TScriptedDragDriver::endWithDrop() {
  dropAllowedEffect_ = true;
}

void TScriptedDragDriver::endCancelled() {
  dropAllowedEffect_ = false;
  end_ = TDragLoopEnd{ole::kDRAGDROP_S_CANCEL, ole::kDROPEFFECT_NONE};
}

void TScriptedDragDriver::endWithOtherEffect(ole::TDword effect) {
  dropAllowedEffect_ = false;
  end_ = TDragLoopEnd{ole::kDRAGDROP_S_DROP, effect};
}

void TScriptedDragDriver::failToStart() {
  dropAllowedEffect_ = false;
  end_ = std::nullopt;
}

}  // namespace tunevine
