/*
 * Backs the block interface with heap vectors: a handle is the address of a vector, whose bytes
 * Lock exposes directly.
 */
#include "core/dragdrop/global_memory.h"

#include <new>
#include <stdexcept>
#include <vector>

namespace tunevine::ole {

namespace {

using THeapBlock = std::vector<std::uint8_t>;

// The cast checks nothing, so the handle must come from this Alloc and not yet be freed.
THeapBlock& blockOf(TGlobalHandle block) {
  return *static_cast<THeapBlock*>(block);
}

class THeapGlobalMemory final : public IGlobalMemory {
 public:
  TGlobalHandle Alloc(unsigned /*flags*/, std::size_t bytes) override {
    try {
      return new THeapBlock(bytes, 0);
    } catch (const std::bad_alloc&) {
      // Running out of memory becomes null, the one failure value callers test for.
      return nullptr;
    } catch (const std::length_error&) {
      return nullptr;
    }
  }
  std::uint8_t* Lock(TGlobalHandle block) override { return blockOf(block).data(); }
  void Unlock(TGlobalHandle /*block*/) override {}
  std::size_t Size(TGlobalHandle block) override { return blockOf(block).size(); }
  void Free(TGlobalHandle block) override { delete &blockOf(block); }
};

}  // namespace

IGlobalMemory& heapGlobalMemory() {
  static THeapGlobalMemory memory;
  return memory;
}

}  // namespace tunevine::ole
