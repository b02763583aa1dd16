/*
 * Gives up one reference and ends the object with the last one.
 */
#include "core/dragdrop/ref_counted.h"

namespace tunevine::ole {

std::int32_t TRefCounted::Release() {
  // Kept in a local because count_ no longer exists after the delete.
  const std::int32_t count = --count_;
  if (count == 0) delete this;
  return count;
}

}  // namespace tunevine::ole
