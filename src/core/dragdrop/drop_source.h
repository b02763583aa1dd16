#pragma once

#include "core/dragdrop/ole_values.h"
#include "core/dragdrop/ref_counted.h"

namespace tunevine {
class TDragFilesSrc;
}

namespace tunevine::ole {

// Decides, each time the drag loop asks, whether the drag goes on, is dropped or is
// cancelled: the logic of IDropSource.
class TMyDropSource final : public TRefCounted {
 public:
  // The component is not owned; it outlives the drag that this source serves.
  explicit TMyDropSource(TDragFilesSrc& component) : component_(component) {}

  // Hands out the object itself, with a reference added, for IUnknown and IDropSource.
  THResult QueryInterface(const TGuid& riid, void** object);

  // Escape cancels; while the left button is down the drag goes on. On release, when the
  // target last reported exactly the requested effect, the component's OnDropping runs
  // first: a handler that empties the list turns the drop into a cancel.
  THResult QueryContinueDrag(bool escapePressed, TDword keyState);
  // Notes the effect the target under the pointer would perform; the loop draws its own
  // standard cursors.
  THResult GiveFeedback(TDword effect);

 private:
  TDragFilesSrc& component_;
  TDword lastFeedbackEffect_ = kDROPEFFECT_NONE;
};

}  // namespace tunevine::ole
