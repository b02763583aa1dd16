/*
 * Turns key, button and feedback state into the drag loop's next step: GiveFeedback stores the
 * target's effect, and QueryContinueDrag compares it with the requested one on release.
 */
#include "core/dragdrop/drop_source.h"

#include "core/dragdrop/drag_files_src.h"

namespace tunevine::ole {

THResult TMyDropSource::QueryInterface(const TGuid& riid, void** object) {
  return answerQuery(this, riid == kIID_IUnknown || riid == kIID_IDropSource, object);
}

THResult TMyDropSource::QueryContinueDrag(bool escapePressed, TDword keyState) {
  const TDword requested = requestedEffectOf(component_.DropEffect);
  if (escapePressed) return kDRAGDROP_S_CANCEL;
  if ((keyState & kMK_LBUTTON) != 0) return kS_OK;
  if (lastFeedbackEffect_ == requested && component_.OnDropping) {
    component_.OnDropping(component_);
  }
  // Counted only after the handler has run, since it may have emptied the list.
  return component_.FileCount() == 0 ? kDRAGDROP_S_CANCEL : kDRAGDROP_S_DROP;
}

THResult TMyDropSource::GiveFeedback(TDword effect) {
  lastFeedbackEffect_ = effect;
  return kDRAGDROP_S_USEDEFAULTCURSORS;
}

}  // namespace tunevine::ole
