#pragma once

#include <cstdint>

#include "core/dragdrop/ole_values.h"
#include "core/dragdrop/ref_counted.h"

namespace tunevine::ole {

// Lists the one format a dragged file list is offered in (CF_HDROP in global memory) to a
// target that asks the data object which formats it has: the logic of IEnumFORMATETC.
class TMyEnum final : public TRefCounted {
 public:
  // Hands out the object itself, with a reference added, for IUnknown and IEnumFORMATETC.
  THResult QueryInterface(const TGuid& riid, void** object);

  // Fills at most one element; fetched, when given, says how many. S_OK only when exactly
  // the one element asked for was given.
  THResult Next(TDword requested, TFormatEtc* formats, TDword* fetched);
  THResult Skip(TDword count);
  THResult Reset();
  // A new enumerator at this one's position, with a reference added for the caller.
  THResult Clone(TMyEnum** clone);

 private:
  // Every position past the end behaves alike, so the position stops at 2 and a skip of
  // any size cannot wrap it back to the start.
  static constexpr std::int32_t kPastTheEnd = 2;
  std::int32_t position_ = 0;
};

// The one format offered: CF_HDROP, content aspect, all of it, in global memory.
TFormatEtc fileListFormat();

}  // namespace tunevine::ole
