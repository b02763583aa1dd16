#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/dragdrop/drag_driver.h"

namespace tunevine {

// The desktop's drag loop played from a script: every drag ends as the test says (a
// cancel unless told otherwise), runs the test's look at the program while it lasts, and
// leaves behind what it offered.
class TScriptedDragDriver final : public IDragDriver {
 public:
  std::optional<TDragLoopEnd> runDrag(ole::TMyDataObject& data, ole::TMyDropSource& source,
                                      ole::TDword allowedEffect) override;

  // The target performs the allowed effect.
  void endWithDrop();
  // The user cancels, or drops where nothing takes the files.
  void endCancelled();
  // The target performs another effect than the allowed one.
  void endWithOtherEffect(ole::TDword effect);
  // No drag can start.
  void failToStart();

  // Runs inside each drag, before it ends.
  std::function<void()> whileDragging;

  // The names each drag offered, one list per drag, and the effect each allowed.
  const std::vector<std::vector<std::string>>& offered() const { return offered_; }
  const std::vector<ole::TDword>& allowed() const { return allowed_; }

 private:
  std::optional<TDragLoopEnd> end_ = TDragLoopEnd{ole::kDRAGDROP_S_CANCEL, ole::kDROPEFFECT_NONE};
  bool dropAllowedEffect_ = false;
  std::vector<std::vector<std::string>> offered_;
  std::vector<ole::TDword> allowed_;
};

}  // namespace tunevine
