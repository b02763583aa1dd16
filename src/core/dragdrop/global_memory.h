#pragma once

#include <cstddef>
#include <cstdint>

#include "core/dragdrop/ole_values.h"

namespace tunevine::ole {

// Where the file-list block handed to a drop target lives. On Windows it is global memory
// (GlobalAlloc, GlobalLock, GlobalUnlock, GlobalSize, GlobalFree), since the target frees
// the block itself; elsewhere it is the heap. A test puts in one that runs out.
class IGlobalMemory {
 public:
  virtual ~IGlobalMemory() = default;
  // A block of the given size, allocated as the GMEM_ flags say; null when there is no
  // memory for it.
  virtual TGlobalHandle Alloc(unsigned flags, std::size_t bytes) = 0;
  // The block's bytes until Unlock; null when it cannot be locked.
  virtual std::uint8_t* Lock(TGlobalHandle block) = 0;
  virtual void Unlock(TGlobalHandle block) = 0;
  virtual std::size_t Size(TGlobalHandle block) = 0;
  virtual void Free(TGlobalHandle block) = 0;
};

// Heap blocks, always zero-filled and never moved, so GMEM_MOVEABLE and GMEM_ZEROINIT hold.
IGlobalMemory& heapGlobalMemory();

}  // namespace tunevine::ole
