#pragma once

#include <optional>

#include "core/dragdrop/data_object.h"
#include "core/dragdrop/drop_source.h"
#include "core/dragdrop/global_memory.h"
#include "core/dragdrop/ole_values.h"

namespace tunevine {

// How the platform's drag loop ended: DRAGDROP_S_DROP, DRAGDROP_S_CANCEL or an error code,
// and the effect the target reported it performed (DROPEFFECT_NONE when none).
struct TDragLoopEnd {
  ole::THResult result = ole::kDRAGDROP_S_CANCEL;
  ole::TDword performedEffect = ole::kDROPEFFECT_NONE;
};

// The platform's modal drag loop, through which TDragFilesSrc::Execute runs one drag. It
// returns when the drag has ended; nullopt means that no drag could start at all.
//
// A Windows driver wraps the three objects in thin COM objects (IDataObject, IEnumFORMATETC
// for every enumerator EnumFormatEtc and Clone hand out, IDropSource) whose slots forward to
// the ones here; each wrapper has its own COM count and holds one reference on the object it
// wraps until that count falls to 0, so a target keeping the data object past the drag keeps
// it alive. runDrag calls DoDragDrop(data, source, allowedEffect, &effect) and answers that
// HRESULT and effect. Its blockMemory is GlobalAlloc, GlobalLock, GlobalUnlock, GlobalSize
// and GlobalFree, so that the target can free the CF_HDROP block it is given.
//
// A Qt driver offers data.Names() as local-file URLs (text/uri-list, built from the bytes),
// allows only the Qt action matching allowedEffect (copy for deCopy), runs QDrag::exec and
// answers: the allowed action performed -> {DRAGDROP_S_DROP, allowedEffect}; no action
// (cancelled or refused) -> {DRAGDROP_S_CANCEL, DROPEFFECT_NONE}; another action ->
// {DRAGDROP_S_DROP, that action's effect}; nullopt when the drag could not start. QDrag runs
// a loop that asks nobody whether to go on, so the drop source, and with it OnDropping, has
// no say there; the main window sets no OnDropping.
class IDragDriver {
 public:
  virtual ~IDragDriver() = default;
  virtual std::optional<TDragLoopEnd> runDrag(ole::TMyDataObject& data, ole::TMyDropSource& source,
                                              ole::TDword allowedEffect) = 0;
  // Where the data object allocates the blocks it hands to targets.
  virtual ole::IGlobalMemory& blockMemory() { return ole::heapGlobalMemory(); }
};

}  // namespace tunevine
