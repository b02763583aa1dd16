#include "core/dragdrop/drag_files_src.h"

#include "core/dragdrop/data_object.h"
#include "core/dragdrop/drag_driver.h"
#include "core/dragdrop/drop_source.h"
#include "core/dragdrop/ref_counted.h"
#include "core/files/file_exists.h"

namespace tunevine {

ole::TDword requestedEffectOf(TDropEffect effect) {
  return effect == TDropEffect::deCopy ? ole::kDROPEFFECT_COPY : ole::kDROPEFFECT_MOVE;
}

bool TDragFilesSrc::offerable() const {
  const std::vector<std::string>& names = files_.Names();
  if (names.empty()) return false;
  // The list is sorted with an empty name first, so the first name tells about all.
  if (names.front().empty()) return false;
  // A NUL inside a name would split it into other names in the block a target reads.
  for (const std::string& name : names) {
    if (name.find('\0') != std::string::npos) return false;
  }
  if (VerifyFiles) {
    for (const std::string& name : names) {
      if (!fileExists(name)) return false;
    }
  }
  return true;
}

std::uint8_t TDragFilesSrc::Execute() {
  std::uint8_t result = kNothingDragged;
  try {
    if (!offerable() || driver_ == nullptr) return result;
    // Released in the opposite order, the drop source first; the data object also when
    // anything below throws. Whoever else still holds one keeps it alive.
    const ole::TReferenceHolder data(
        new ole::TMyDataObject(files_.Names(), driver_->blockMemory()));
    const ole::TReferenceHolder source(new ole::TMyDropSource(*this));
    const ole::TDword allowed = requestedEffectOf(DropEffect);
    const std::optional<TDragLoopEnd> end = driver_->runDrag(*data, *source, allowed);
    if (!end) return result;
    result = end->result == ole::kDRAGDROP_S_DROP && end->performedEffect == allowed
                 ? kDropped
                 : kNotCompleted;
  } catch (...) {
    // The caller is a mouse handler in the middle of a gesture: it needs the outcome as far
    // as it went, and has nobody to report an error to.
  }
  return result;
}

}  // namespace tunevine
